#pragma once

#include "audio/formats/ZelqHeader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <vector>

namespace Kesh::Audio::Formats::Zelq
{
// Collects a whole recording in memory and writes the file to its stream when destroyed (then the
// base deletes the stream). Made only by Format::createWriterFor, which refuses what it cannot
// store. One thread; not for the audio thread (it allocates).
class Writer : public juce::AudioFormatWriter
{
public:
    // Takes ownership of the stream. bits must be 16 or 24, numChannels at least 1.
    Writer(juce::OutputStream* stream, double sampleRate, int numChannels, int bitsPerSample);
    ~Writer() override;

    // Appends numSamples values of every channel; channels from the first null array on are silent.
    bool write(const int** samplesToWrite, int numSamples) override;

private:
    void encodeBlock(const std::vector<std::int32_t>& samples, size_t firstSample, int numSamples,
                     std::vector<BlockEntry>& table);
    void writeFile();

    std::vector<std::vector<std::int32_t>> channelSamples;
    Header header;
    std::vector<char> rawScratch, compressedScratch;
};
} // namespace Kesh::Audio::Formats::Zelq
