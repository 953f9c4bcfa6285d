/*
 * Turns stored blocks back into integer samples for the range a caller asks for. readSamples
 * clears the destination, clips the range to the stored length and goes channel by channel through
 * the blocks it touches. For each one decodeBlock seeks, reads and decompresses into the cache,
 * and readSamples then sums the deltas found there. The cache holds one block at a time, so its
 * bytes have to be used before the next decodeBlock call.
 */
#include "audio/formats/ZelqReader.h"

#include <lz4.h>

#include <cstdint>
#include <cstring>

namespace Kesh::Audio::Formats::Zelq
{
Reader::Reader(juce::InputStream* stream, Header h)
    : juce::AudioFormatReader(stream, "Zelq"), header(std::move(h)), cache(std::make_shared<Cache>())
{
    sampleRate = header.sampleRate;
    bitsPerSample = (unsigned int) header.bitsPerSample;
    lengthInSamples = header.lengthInSamples;
    numChannels = (unsigned int) header.numChannels;
    usesFloatingPointData = false;
}

bool Reader::decodeBlock(const BlockEntry& entry)
{
    if (entry.compressedSize <= 0 || entry.rawSize <= 0 || ! input->setPosition(header.dataStart + entry.offset))
        return false;

    auto& compressed = cache->compressed;
    compressed.resize((size_t) entry.compressedSize);
    // The header check bounds a block to a few megabytes, so one read takes it whole; reading in
    // chunks still guards against streams that deliver less per call.
    juce::int64 got = 0;
    while (got < entry.compressedSize)
    {
        const auto chunk = (int) juce::jmin<juce::int64>(entry.compressedSize - got, 0x70000000);
        const auto n = input->read(compressed.data() + got, chunk);
        if (n <= 0)
            return false;
        got += n;
    }

    auto& decoded = cache->decoded;
    decoded.resize((size_t) entry.rawSize);
    // The last argument caps what LZ4 may write at the size of decoded. Malformed input gives a
    // negative result and a short block a smaller one, so both fail the comparison below.
    const auto produced = LZ4_decompress_safe(compressed.data(), decoded.data(), (int) entry.compressedSize,
                                              (int) entry.rawSize);
    return produced == (int) entry.rawSize;
}

bool Reader::readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                         juce::int64 startSampleInFile, int numSamples)
{
    if (numSamples <= 0)
        return true;

    for (int c = 0; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr)
            std::memset(destChannels[c] + startOffsetInDestBuffer, 0, sizeof(int) * (size_t) numSamples);

    const auto end = startSampleInFile + numSamples;
    // A start of -10 with 20 samples in a longer file gives first 0 and last 9. Sample 0 then
    // lands at dest[10], and the ten values before it keep their zeros.
    const auto first = juce::jmax<juce::int64>(startSampleInFile, 0);
    const auto last = juce::jmin(end, header.lengthInSamples) - 1;
    if (last < first)
        return true;

    const auto blockSize = (juce::int64) header.blockSize;
    const auto firstBlock = first / blockSize;
    const auto lastBlock = last / blockSize;
    const bool is16 = header.bitsPerSample == 16;
    // Destination channels beyond the stored ones are not visited again and stay zero.
    const auto channels = juce::jmin(numDestChannels, (int) header.tables.size());

    for (int c = 0; c < channels; ++c)
    {
        auto* dest = destChannels[c];
        const auto& table = header.tables[(size_t) c];
        if (dest == nullptr)
            continue;
        dest += startOffsetInDestBuffer;

        for (auto block = firstBlock; block <= lastBlock && block < (juce::int64) table.size(); ++block)
        {
            const auto& entry = table[(size_t) block];
            if (! decodeBlock(entry))
                continue;

            const auto* bytes = reinterpret_cast<const unsigned char*>(cache->decoded.data());
            const auto blockStart = block * blockSize;
            const auto count = (juce::int64) (is16 ? entry.rawSize / 2 : entry.rawSize / 3);
            // For 100 samples from 5000 with blocks of 4096, block 1 starts at 4096 and stop is
            // 1004. The sum runs over i from 0, but only 904 to 1003 are stored, at dest[0] to
            // dest[99].
            const auto stop = juce::jmin(count, end - blockStart);

            // Deltas accumulate from the block's first sample, so every block decodes from its start.
            std::uint32_t value = 0;
            for (juce::int64 i = 0; i < stop; ++i)
            {
                std::uint32_t sample;
                if (is16)
                {
                    const auto word = (std::uint32_t) bytes[2 * i] | ((std::uint32_t) bytes[2 * i + 1] << 8);
                    // The sum wraps at 16 bits just as the writer's differences do: 1 followed by
                    // a delta of 0xfffe gives 0xffff, which is -1 in 16 bits.
                    value = (value + word) & 0xffffu;
                    sample = value << 16;
                }
                else
                {
                    const auto triple = ((std::uint32_t) bytes[3 * i] << 16) | ((std::uint32_t) bytes[3 * i + 1] << 8)
                                        | (std::uint32_t) bytes[3 * i + 2];
                    // No mask is needed here, because the shift below pushes out whatever was
                    // carried past bit 23. The three bytes come highest first, unlike the 16-bit
                    // pair.
                    value += triple;
                    sample = value << 8;
                }
                const auto position = blockStart + i;
                if (position >= startSampleInFile)
                    dest[position - startSampleInFile] = (int) sample;
            }
        }
    }
    return true;
}
} // namespace Kesh::Audio::Formats::Zelq
