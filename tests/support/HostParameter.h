#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <stdexcept>

namespace Kesh::Testing
{
// The processor's host parameter with this id; throws when there is none.
inline juce::AudioProcessorParameter& hostParameter(juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* parameter : processor.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter))
            if (hosted->getParameterID() == id)
                return *parameter;
    throw std::runtime_error("no host parameter " + id.toStdString());
}
} // namespace Kesh::Testing
