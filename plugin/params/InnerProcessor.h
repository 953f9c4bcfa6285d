#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Kesh::Audio
{
// A bare processor (stereo "Input" and "Output" buses) made only to own parameters that belong to
// no real processor, so that every parameter has an index and a processor to report to.
std::unique_ptr<juce::AudioProcessor> createInnerProcessor();
} // namespace Kesh::Audio
