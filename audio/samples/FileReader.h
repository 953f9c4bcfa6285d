#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace Kesh::Audio
{
// One opened piece of audio: where it came from (an empty URL for an embedded resource) and the
// reader made for it, none when no format accepted the stream. The reader owns its stream.
struct FileReader
{
    juce::URL url;
    std::unique_ptr<juce::AudioFormatReader> reader;
};
} // namespace Kesh::Audio
