/*
 * Gathers all samples in memory and builds the file only at destruction, because the header and
 * tables precede the data yet depend on the total length and on each block's compressed size.
 * write appends the same amount to every channel. writeFile then cuts each channel into blocks,
 * and encodeBlock delta-codes and compresses them into header.data while filling the tables. After
 * that the parts go to the stream in the order Header::read expects.
 */
#include "audio/formats/ZelqWriter.h"

#include <lz4.h>

namespace Kesh::Audio::Formats::Zelq
{
Writer::Writer(juce::OutputStream* stream, double rate, int channels, int bits)
    : juce::AudioFormatWriter(stream, "Zelq", rate, juce::AudioChannelSet::canonicalChannelSet(channels),
                              (unsigned int) bits)
{
    usesFloatingPointData = false;
    channelSamples.resize((size_t) channels);
    header.sampleRate = rate;
    header.bitsPerSample = bits;
    header.numChannels = channels;
    // One table per channel, as many as there are sample lists, because writeFile uses the same
    // index for both.
    header.tables.resize((size_t) channels);
}

Writer::~Writer()
{
    // This has to run here, while the collected samples and the base's stream still exist.
    writeFile();
}

bool Writer::write(const int** samplesToWrite, int numSamples)
{
    if (numSamples < 1)
        return true;

    // The framework ends the channel array with a null pointer; channels past it get silence
    // (never a read beyond the caller's array).
    bool ended = false;
    for (size_t c = 0; c < channelSamples.size(); ++c)
    {
        auto& samples = channelSamples[c];
        const auto* source = ended ? nullptr : samplesToWrite[c];
        ended = source == nullptr;
        if (source != nullptr)
            samples.insert(samples.end(), source, source + numSamples);
        else
            samples.resize(samples.size() + (size_t) numSamples, 0);
    }
    return true;
}

void Writer::encodeBlock(const std::vector<std::int32_t>& samples, size_t firstSample, int numSamples,
                         std::vector<BlockEntry>& table)
{
    if (numSamples < 1)
        return;

    const auto sampleBytes = bytesPerSample(header.bitsPerSample);
    rawScratch.resize((size_t) numSamples * (size_t) sampleBytes);
    auto* out = reinterpret_cast<unsigned char*>(rawScratch.data());

    // Each block starts from its own first value, so any block decodes on its own.
    std::uint32_t previous = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto sample = samples[firstSample + (size_t) i];
        if (sampleBytes == 2)
        {
            // The shift keeps the top 16 bits of a 32-bit sample. Shifted values 1 and then -1
            // give the deltas 1 and 0xfffe, stored as 01 00 and fe ff; the mask drops the sign
            // bits that the cast carries along.
            const auto v = (std::uint32_t) (sample >> 16);
            const auto delta = (v - previous) & 0xffffu;
            *out++ = (unsigned char) (delta & 0xff);
            *out++ = (unsigned char) (delta >> 8);
            previous = v;
        }
        else
        {
            const auto v = (std::uint32_t) (sample >> 8);
            // Stored highest byte first, the order Reader::readSamples expects: a delta of
            // 0x000102 becomes 00 01 02.
            const auto delta = (v - previous) & 0xffffffu;
            *out++ = (unsigned char) (delta >> 16);
            *out++ = (unsigned char) ((delta >> 8) & 0xff);
            *out++ = (unsigned char) (delta & 0xff);
            previous = v;
        }
    }

    const auto rawSize = (int) rawScratch.size();
    const auto bound = LZ4_compressBound(rawSize);
    compressedScratch.resize((size_t) juce::jmax(bound, 1));
    const auto compressedSize = bound > 0 ? LZ4_compress_default(rawScratch.data(), compressedScratch.data(), rawSize, bound) : 0;

    // The offset is taken before the append, so it marks where this block begins. A block that
    // failed to compress still gets an entry, with size 0, which keeps the entry count equal to
    // the one Header::read derives from the length.
    table.push_back({ (juce::int64) header.data.getSize(), (juce::int64) juce::jmax(compressedSize, 0), (juce::int64) rawSize });
    if (compressedSize > 0)
        header.data.append(compressedScratch.data(), (size_t) compressedSize);
}

void Writer::writeFile()
{
    if (output == nullptr)
        return;

    // Each write lengthens all channels equally, so the first one gives the length for all.
    header.lengthInSamples = channelSamples.empty() ? 0 : (juce::int64) channelSamples.front().size();

    for (size_t c = 0; c < channelSamples.size(); ++c)
    {
        const auto& samples = channelSamples[c];
        for (size_t j = 0; j < samples.size(); j += (size_t) header.blockSize)
        {
            // 10000 samples in blocks of 4096 give calls with 4096, 4096 and 1808.
            const auto n = juce::jmin<juce::int64>(header.lengthInSamples - (juce::int64) j, header.blockSize);
            encodeBlock(samples, j, (int) n, header.tables[c]);
        }
    }

    // writeString also writes the terminating zero, the fifth byte of the magic. The number calls
    // below write little-endian, as the header is read.
    output->writeString(magic);
    output->writeDouble(header.sampleRate);
    output->writeInt(header.bitsPerSample);
    output->writeInt(header.numChannels);
    output->writeInt64(header.lengthInSamples);
    output->writeInt(header.blockSize);
    output->writeInt((int) header.tables.size());
    for (const auto& table : header.tables)
    {
        output->writeInt((int) table.size());
        for (const auto& entry : table)
        {
            output->writeInt64(entry.offset);
            output->writeInt64(entry.compressedSize);
            output->writeInt64(entry.rawSize);
        }
    }
    output->write(header.data.getData(), header.data.getSize());
    output->flush();
}
} // namespace Kesh::Audio::Formats::Zelq
