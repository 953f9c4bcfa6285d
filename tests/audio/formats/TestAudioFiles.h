#pragma once

// Small audio fixtures made in memory, shared by the format and sample-source tests.

#include "audio/formats/ZelqFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace Kesh::Testing
{
using ChannelData = std::vector<std::vector<int>>;

// Full-scale 32-bit samples: a slow sine with noise, so deltas vary in size and sign.
inline ChannelData makeSamples(int numChannels, int numSamples, unsigned seed = 1)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-(1 << 24), 1 << 24);
    ChannelData data((size_t) numChannels, std::vector<int>((size_t) numSamples));
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            data[(size_t) c][(size_t) i] = (int) (1.5e9 * std::sin(0.01 * i * (c + 1))) + noise(random);
    return data;
}

// Writes samples with the given format into memory; an empty block when the format refuses.
inline juce::MemoryBlock writeWith(juce::AudioFormat& format, const ChannelData& data, int bits, double rate = 48000.0)
{
    juce::MemoryBlock block;
    auto stream = std::make_unique<juce::MemoryOutputStream>(block, false);
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(stream.get(), rate, (unsigned int) data.size(), bits, {}, 0));
    if (writer == nullptr)
        return {};
    stream.release();

    std::vector<const int*> pointers;
    for (auto& channel : data)
        pointers.push_back(channel.data());
    pointers.push_back(nullptr);
    writer->write(pointers.data(), data.empty() ? 0 : (int) data.front().size());
    writer.reset();
    return block;
}

inline juce::MemoryBlock writeZelq(const ChannelData& data, int bits, double rate = 48000.0)
{
    Audio::Formats::Zelq::Format format;
    return writeWith(format, data, bits, rate);
}

inline juce::MemoryBlock writeWav(const ChannelData& data, int bits = 16, double rate = 48000.0)
{
    juce::WavAudioFormat format;
    return writeWith(format, data, bits, rate);
}

inline juce::MemoryBlock writeFlac(const ChannelData& data, int bits = 16, double rate = 48000.0)
{
    juce::FlacAudioFormat format;
    return writeWith(format, data, bits, rate);
}

// The samples with the bits a depth does not keep cleared.
inline int keptBits(int sample, int bits)
{
    return bits == 16 ? (int) ((std::uint32_t) sample & 0xffff0000u) : (int) ((std::uint32_t) sample & 0xffffff00u);
}

// A memory stream that tells whether it was destroyed.
struct TrackedMemoryStream : juce::MemoryInputStream
{
    TrackedMemoryStream(const juce::MemoryBlock& block, bool& destroyedFlag)
        : juce::MemoryInputStream(block, true), destroyed(destroyedFlag)
    {
        destroyed = false;
    }
    ~TrackedMemoryStream() override { destroyed = true; }
    bool& destroyed;
};

// A file stream that tells whether it was destroyed.
struct TrackedFileStream : juce::FileInputStream
{
    TrackedFileStream(const juce::File& file, bool& destroyedFlag) : juce::FileInputStream(file), destroyed(destroyedFlag)
    {
        destroyed = false;
    }
    ~TrackedFileStream() override { destroyed = true; }
    bool& destroyed;
};

// A stream that does not know its length (as network streams do), so that every size check of a
// reader must come from the reads themselves.
struct UnknownLengthStream : juce::InputStream
{
    explicit UnknownLengthStream(const juce::MemoryBlock& block) : inner(block, true) {}
    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return inner.isExhausted(); }
    int read(void* dest, int numBytes) override { return inner.read(dest, numBytes); }
    juce::int64 getPosition() override { return inner.getPosition(); }
    bool setPosition(juce::int64 position) override { return inner.setPosition(position); }
    juce::MemoryInputStream inner;
};

inline juce::File writeTempFile(const juce::String& name, const juce::MemoryBlock& content)
{
    // HOME is a fresh folder per test process, removed afterwards.
    auto dir = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("audio-tests")
                   .getChildFile(juce::String(juce::Time::getHighResolutionTicks()));
    dir.createDirectory();
    auto file = dir.getChildFile(name);
    file.replaceWithData(content.getData(), content.getSize());
    return file;
}
} // namespace Kesh::Testing
