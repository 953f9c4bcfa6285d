/*
 * Checks everything a Zelq stream claims about itself before a block is decoded. startsWithMagic
 * is the quick probe at the current position, while Header::read goes back to position 0 and fills
 * the header in file order, giving up at the first value that does not fit. The table checks use
 * the length, block size and depth read before them, so the fixed fields have to be accepted
 * first. Block offsets come last, because only the end of the tables shows where the data area
 * starts.
 */
#include "audio/formats/ZelqHeader.h"

#include <lz4.h>

#include <cmath>
#include <cstring>

namespace Kesh::Audio::Formats::Zelq
{
namespace
{
// 5 + 8 + 4 + 4 + 8 + 4 + 4 = 37 bytes, read in one go; the offsets added to p in Header::read
// follow the same order.
constexpr int fixedFieldsSize = magicSize + 8 + 4 + 4 + 8 + 4 + 4; // up to and including the table count
constexpr int entrySize = 3 * 8;

bool readExactly(juce::InputStream& stream, void* dest, int numBytes)
{
    return stream.read(dest, numBytes) == numBytes;
}

juce::int64 int64At(const char* p) noexcept
{
    return (juce::int64) juce::ByteOrder::littleEndianInt64(p);
}

int int32At(const char* p) noexcept
{
    return (int) juce::ByteOrder::littleEndianInt(p);
}

double float64At(const char* p) noexcept
{
    const auto bits = juce::ByteOrder::littleEndianInt64(p);
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
} // namespace

int bytesPerSample(int bitsPerSample) noexcept
{
    return bitsPerSample == 16 ? 2 : (bitsPerSample == 24 ? 3 : 0);
}

bool startsWithMagic(juce::InputStream& stream)
{
    const auto position = stream.getPosition();
    char bytes[magicSize] {};
    const auto got = stream.read(bytes, magicSize);
    stream.setPosition(position);
    return got == magicSize && std::memcmp(bytes, magic, (size_t) magicSize) == 0;
}

// With 10000 samples in blocks of 4096, block 2 starts at 8192 and holds 1808. Block 3 would start
// past the end, and the negative difference is clamped to 0.
int Header::samplesInBlock(juce::int64 index) const noexcept
{
    const auto first = index * blockSize;
    return (int) juce::jlimit<juce::int64>(0, blockSize, lengthInSamples - first);
}

bool Header::read(juce::InputStream& stream)
{
    tables.clear();

    if (! stream.setPosition(0))
        return false;

    char fixed[fixedFieldsSize];
    if (! readExactly(stream, fixed, fixedFieldsSize) || std::memcmp(fixed, magic, (size_t) magicSize) != 0)
        return false;

    const char* p = fixed + magicSize;
    sampleRate = float64At(p);
    bitsPerSample = int32At(p + 8);
    numChannels = int32At(p + 12);
    lengthInSamples = int64At(p + 16);
    blockSize = int32At(p + 24);
    const auto numTables = int32At(p + 28);

    const auto sampleBytes = bytesPerSample(bitsPerSample);
    if (! std::isfinite(sampleRate) || sampleRate <= 0.0 || sampleBytes == 0 || numChannels < 1
        || lengthInSamples < 0 || blockSize < 1 || blockSize > maxBlockSize || numTables != numChannels)
        return false;

    // -1 when the stream cannot tell; the checks against it are then made by the reads themselves.
    const auto totalLength = stream.getTotalLength();
    auto remaining = [&] { return totalLength - stream.getPosition(); };

    // Rounds up without adding to the length, which could overflow near the 64-bit limit: 10000 /
    // 4096 gives 2, plus 1 for the remainder.
    const auto blocksPerChannel = lengthInSamples / blockSize + (lengthInSamples % blockSize != 0 ? 1 : 0);
    // Each table takes at least its 4-byte count, so a table count the stream cannot hold fails
    // before memory is reserved for it.
    if (totalLength >= 0 && (juce::int64) numTables > remaining() / 4)
        return false;

    tables.reserve(totalLength >= 0 ? (size_t) numTables : 0);
    for (int t = 0; t < numTables; ++t)
    {
        char countBytes[4];
        if (! readExactly(stream, countBytes, 4))
            return false;
        const auto numEntries = int32At(countBytes);
        // This also turns away negative counts, as blocksPerChannel is at least 0.
        if ((juce::int64) numEntries != blocksPerChannel)
            return false;
        if (totalLength >= 0 && (juce::int64) numEntries > remaining() / entrySize)
            return false;

        auto& table = tables.emplace_back();
        table.reserve(totalLength >= 0 ? (size_t) numEntries : 0);
        for (int e = 0; e < numEntries; ++e)
        {
            char entryBytes[entrySize];
            if (! readExactly(stream, entryBytes, entrySize))
                return false;
            const BlockEntry entry { int64At(entryBytes), int64At(entryBytes + 8), int64At(entryBytes + 16) };
            const auto rawSize = (juce::int64) samplesInBlock(e) * sampleBytes;
            // A block has at most 2^20 samples of 3 bytes, so the cast to int cannot overflow. A
            // compressed size of 0 passes here; Reader::decodeBlock refuses it later.
            if (entry.rawSize != rawSize || entry.offset < 0 || entry.compressedSize < 0
                || entry.compressedSize > LZ4_compressBound((int) rawSize))
                return false;
            table.push_back(entry);
        }
    }

    dataStart = stream.getPosition();

    if (totalLength >= 0)
    {
        // Comparing with what is left after the offset avoids a sum that could overflow: with 100
        // data bytes, offset 90 and size 20 fail because only 10 remain.
        const auto dataSize = totalLength - dataStart;
        for (const auto& table : tables)
            for (const auto& entry : table)
                if (entry.offset > dataSize || entry.compressedSize > dataSize - entry.offset)
                    return false;
    }
    return true;
}
} // namespace Kesh::Audio::Formats::Zelq
