#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The description of a Zelq file, shared by its reader and writer.
//
// Layout (little-endian): "Zelq\0", rate (float64), bits (int32), channels (int32), length per
// channel (int64), block size (int32), table count (int32), then per table an entry count (int32)
// and that many {offset, compressed size, raw size} (int64 each), then the data area of LZ4 blocks,
// channel 0's first. Each block holds blockSize delta-coded samples (fewer in the last block).
namespace Kesh::Audio::Formats::Zelq
{
constexpr int defaultBlockSize = 4096;
constexpr const char* magic = "Zelq";
constexpr int magicSize = 5; // the text and its zero byte

// Decoding trusts nothing in a file: the reader refuses block sizes beyond this, so that a block's
// raw bytes can never ask for more than a few megabytes.
constexpr int maxBlockSize = 1 << 20;

struct BlockEntry
{
    juce::int64 offset = 0;         // from the start of the data area
    juce::int64 compressedSize = 0; // bytes of the LZ4 block; 0 when compression failed
    juce::int64 rawSize = 0;        // bytes of the delta-coded block
};

struct Header
{
    juce::int64 dataStart = 0; // stream position of the data area (reader only)
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    int numChannels = 0;
    juce::int64 lengthInSamples = 0; // per channel
    int blockSize = defaultBlockSize;
    std::vector<std::vector<BlockEntry>> tables; // one per channel
    juce::MemoryBlock data;                      // the data area while the writer builds it

    // Reads the header from the start of the stream and checks that the stream can hold what it
    // claims: the magic, a finite positive rate, 16 or 24 bits, one table per channel of exactly
    // the blocks the length needs, each of the raw size its sample count gives, a compressed size
    // LZ4 could produce for it, and (when the stream knows its length) inside the data area.
    // False for anything else; the header is then unusable. Any thread but the audio thread.
    bool read(juce::InputStream& stream);

    // Samples that block `index` of a channel holds (the last block may be shorter).
    int samplesInBlock(juce::int64 index) const noexcept;
};

// 2 for 16 bits, 3 for 24 bits, 0 for a depth the format cannot store.
int bytesPerSample(int bitsPerSample) noexcept;

// True when the stream's next five bytes are "Zelq\0"; the position is left where it was.
bool startsWithMagic(juce::InputStream& stream);
} // namespace Kesh::Audio::Formats::Zelq
