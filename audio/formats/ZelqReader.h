#pragma once

#include "audio/formats/ZelqHeader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

namespace Kesh::Audio::Formats::Zelq
{
// Scratch memory that a reader reuses from block to block and call to call, so that reading
// allocates only while a block is larger than any before it. It keeps no decoded block.
struct Cache
{
    std::vector<char> compressed; // bytes read from the file
    std::vector<char> decoded;    // bytes produced by LZ4
};

// Reads a Zelq stream whose header was accepted by Header::read. Samples come as left-justified
// 32-bit integers. Every requested sample that no block supplies reads as 0: samples beyond the
// stored length, and those of a block that cannot be read or does not decode to exactly its raw
// size (so nothing stale from an earlier block ever reaches the caller).
// One thread at a time; not for the audio thread (it reads the stream and may allocate).
class Reader : public juce::AudioFormatReader
{
public:
    // Takes ownership of the stream (deleted with the reader).
    Reader(juce::InputStream* stream, Header header);

    bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                     juce::int64 startSampleInFile, int numSamples) override;

    const Header& getHeader() const noexcept { return header; }

private:
    // Leaves the block's raw bytes in cache->decoded; false when they cannot be trusted.
    bool decodeBlock(const BlockEntry& entry);

    Header header;
    std::shared_ptr<Cache> cache;
};
} // namespace Kesh::Audio::Formats::Zelq
