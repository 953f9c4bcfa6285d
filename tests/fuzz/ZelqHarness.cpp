// Zelq files: bytes opened through the format as the product's format manager opens them, then
// read whole (up to a bound) and in ranges that cross the ends, as the sample loader and the
// resampler read them.
#include "audio/formats/ZelqFormat.h"
#include "tests/fuzz/Harness.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Kesh::Fuzz
{
namespace
{
namespace Zelq = Audio::Formats::Zelq;

// Enough to pass every block of any input the fuzzer makes without costing seconds.
constexpr juce::int64 maxSamplesRead = 1 << 21;
constexpr int chunk = 4096;

struct Channels
{
    explicit Channels(int count) : data((size_t) count, std::vector<int>((size_t) chunk))
    {
        for (auto& channel : data)
            pointers.push_back(channel.data());
    }

    std::vector<std::vector<int>> data;
    std::vector<int*> pointers;
};

void readRange(juce::AudioFormatReader& reader, Channels& channels, juce::int64 start, int count)
{
    const auto numChannels = (int) channels.pointers.size();
    reader.read(channels.pointers.data(), numChannels, start, count, false);

    // Left-justified samples of the stored depth: the bits below it are always clear.
    const auto mask = reader.bitsPerSample == 16 ? 0xffff : 0xff;
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < count; ++i)
            require((channels.data[(size_t) c][(size_t) i] & mask) == 0, "samples keep only the stored bits");
}
} // namespace

bool loadZelq(const std::uint8_t* data, std::size_t size)
{
    Zelq::Format format;
    auto* stream = new juce::MemoryInputStream(data, size, false);
    std::unique_ptr<juce::AudioFormatReader> reader(format.createReaderFor(stream, true));
    if (reader == nullptr)
        return false;

    require(reader->numChannels >= 1 && reader->lengthInSamples >= 0, "an opened file has channels and a length");
    require(reader->bitsPerSample == 16 || reader->bitsPerSample == 24, "an opened file has 16 or 24 bits");
    require(std::isfinite(reader->sampleRate) && reader->sampleRate > 0.0, "an opened file has a usable rate");

    // Very many channels of nothing are legal; reading a bounded number of them is enough.
    Channels channels((int) std::min<unsigned int>(reader->numChannels, 64));
    const auto length = reader->lengthInSamples;
    const auto end = std::min(length, maxSamplesRead);
    for (juce::int64 start = 0; start < end; start += chunk)
        readRange(*reader, channels, start, (int) std::min<juce::int64>(chunk, end - start));

    // Across both ends and from the middle, as a resampler's windows read.
    readRange(*reader, channels, -100, 300);
    readRange(*reader, channels, length - 150, 300);
    readRange(*reader, channels, length / 2 - 7, 1000);

    juce::AudioBuffer<float> buffer((int) channels.pointers.size(), 512);
    reader->read(&buffer, 0, 512, 0, true, true);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            require(std::abs(buffer.getSample(c, i)) <= 1.0f, "float samples stay within -1..1");
    return true;
}

std::vector<Seed> makeZelqSeeds()
{
    struct Spec
    {
        const char* fileName;
        int bits;
        int channels;
        int length;
        double rate;
    };
    // A block and a bit, so that the table has a short last block; a single sample; several
    // channels. Signals that compress, so the seeds stay small.
    const Spec specs[] = { { "mono-16-sine.zelq", 16, 1, 4200, 48000.0 },
                           { "stereo-24-ramp.zelq", 24, 2, 700, 44100.0 },
                           { "single-sample.zelq", 16, 1, 1, 96000.0 },
                           { "three-channels-24.zelq", 24, 3, 300, 22050.0 } };

    std::vector<Seed> seeds;
    for (const auto& spec : specs)
    {
        juce::AudioBuffer<float> signal(spec.channels, spec.length);
        for (int c = 0; c < spec.channels; ++c)
            for (int i = 0; i < spec.length; ++i)
                signal.setSample(c, i, c % 2 == 0 ? 0.5f * std::sin(0.05f * (float) i * (float) (c + 1))
                                                  : (float) (i % 100) / 100.0f - 0.5f);

        // The writer writes the file when it goes and then deletes the stream; the block stays.
        juce::MemoryBlock bytes;
        Zelq::Format format;
        {
            std::unique_ptr<juce::AudioFormatWriter> writer(
                format.createWriterFor(new juce::MemoryOutputStream(bytes, false), spec.rate,
                                       (unsigned int) spec.channels, spec.bits, {}, 0));
            require(writer != nullptr, "the Zelq writer takes the seed's format");
            require(writer->writeFromAudioSampleBuffer(signal, 0, spec.length), "the seed is written");
        }
        seeds.push_back({ spec.fileName, bytes });
    }
    return seeds;
}
} // namespace Kesh::Fuzz
