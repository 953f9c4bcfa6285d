#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace Kesh::Audio
{
// The process-wide format list: WAV (the default), AIFF, FLAC, Ogg Vorbis, then Zelq. Created on
// first use, deleted at shutdown with the other singletons; afterwards its list is only read.
class DefaultFormatManager : public juce::AudioFormatManager
{
public:
    DefaultFormatManager();

    // Any thread but the audio thread.
    static DefaultFormatManager& getInstance();

    // Any thread but the audio thread (it reads the stream and allocates). Turns a stream into a
    // reader that owns it, or destroys it and returns none. A file stream whose extension contains
    // "flac" or "zelq" (ignoring case) goes to that format alone; any other stream is offered to
    // every registered format in order, from its original position.
    static std::unique_ptr<juce::AudioFormatReader> createReaderFor(std::unique_ptr<juce::InputStream> stream);
};
} // namespace Kesh::Audio
