/*
 * Keeps one sample source ready for playing at a wanted rate and replaces it without making the
 * reader wait. prepare stores the new settings, opens the source and calls resampleReader, which
 * publishes silence and then runs load on the pool or inline. load reads the source whole,
 * resamples it when the rates differ and publishes the result. Silence and results both pass
 * through publish into the ring, from which getLatest takes the newest. A published buffer must
 * not be written to again, since the reader may be looking at it.
 */
#include "audio/samples/ResampledBuffer.h"

#include "framework/binaries/Registry.h"
#include "framework/threads/PoolJobMap.h"
#include "framework/threads/Threads.h"

#include <cmath>
#include <vector>

namespace Kesh::Audio::Sampler
{
namespace
{
constexpr int silentChannels = 2;
constexpr int silentLength = 10'000'000;

// Placeholders of up to two channels and ten million samples all refer to this one cleared
// buffer, so a placeholder never allocates samples. Made on first use, kept until the process ends.
struct SilentSamples
{
    SilentSamples() : samples((size_t) silentChannels * (size_t) silentLength, 0.0f)
    {
        for (int c = 0; c < silentChannels; ++c)
            channels[c] = samples.data() + (size_t) c * (size_t) silentLength;
    }

    std::vector<float> samples;
    float* channels[silentChannels] {};
};

SilentSamples& getSilentSamples()
{
    static SilentSamples silent;
    return silent;
}
} // namespace

void BufferView::copyTo(juce::AudioBuffer<float>& dest) const
{
    dest.setSize(numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        dest.copyFrom(c, 0, channels[c], numSamples);
}

ResampledInternalBuffer::ResampledInternalBuffer(const juce::File& file)
    : ResampledBuffer(std::make_shared<Source::Reader>(file)), pool(Threads::getThreadPool())
{
    publish({});
}

ResampledInternalBuffer::ResampledInternalBuffer(const Binaries::BinaryInfo& resource)
    : ResampledBuffer(std::make_shared<Source::Reader>(resource)), pool(Threads::getThreadPool())
{
    publish({});
}

ResampledInternalBuffer::ResampledInternalBuffer(const juce::String& resourceFileName)
    : ResampledInternalBuffer(Binaries::getResource(resourceFileName, Binaries::Namespaces::binaryData))
{
}

ResampledInternalBuffer::~ResampledInternalBuffer()
{
    Threads::PoolJobMap::remove(&pool);
}

void ResampledInternalBuffer::prepare(int newBlockSize, double newSampleRate)
{
    if (newBlockSize == blockSize.load() && newSampleRate == sampleRate.load())
        return;

    blockSize.exchange(newBlockSize);
    sampleRate.exchange(newSampleRate);

    // open() stands before the rate test so that the source's channel count and length are known
    // even when the rate is not above 0; publishSilence takes its size from them.
    if (source != nullptr && source->open() && newSampleRate > 0.0)
        resampleReader();
    else
        publishSilence();
}

void ResampledInternalBuffer::resampleReader()
{
    // An earlier load of this buffer must not publish its stale result after the new placeholder.
    // The job map would wait for it anyway before queuing the new one.
    Threads::PoolJobMap::remove(&pool);
    publishSilence();
    if (source == nullptr)
        return;

    const auto targetRate = sampleRate.load();
    // The job has its own copy of the rate and its own share of the source, so later changes to
    // those members do not reach it. It holds this as a plain pointer, so the buffer must outlive
    // it.
    auto job = [this, targetRate, share = source] { load(targetRate, *share); };

    if (loadOnPool)
        Threads::PoolJobMap::add(&pool, job, pool);
    else
        job();
}

// The length counts samples at the source's own rate and can differ from the loaded result: one
// second at 44100 Hz gives 44100 here, but 48000 once converted to 48000 Hz.
void ResampledInternalBuffer::publishSilence()
{
    const auto channels = source != nullptr ? juce::jmax(0, source->getNumChannels()) : 0;
    auto length = source != nullptr ? source->getLength() : 0;
    if (length < 0)
        length = silentLength;

    if (length <= silentLength && channels <= silentChannels)
    {
        // This AudioBuffer only refers to the shared samples, so writing through it would be heard
        // in other placeholders too.
        publish(std::make_shared<juce::AudioBuffer<float>>(getSilentSamples().channels, channels, length));
        return;
    }

    auto own = std::make_shared<juce::AudioBuffer<float>>(channels, length);
    own->clear();
    publish(std::move(own));
}

void ResampledInternalBuffer::load(double targetRate, Source::Base& from)
{
    const auto sourceRate = from.getSampleRate();
    {
        const auto reader = from.createSourceReader();
        reader->read(raw, { 0, juce::jmax(from.getLength(), 0) });
    }

    auto out = std::make_shared<juce::AudioBuffer<float>>();
    const auto rawChannels = raw.getNumChannels();
    const auto rawLength = raw.getNumSamples();

    // At audio rates two different doubles lie further apart than this, so in effect only equal
    // rates take the plain copy.
    if (std::abs(sourceRate - targetRate) >= std::ldexp(1.0, -52))
    {
        // Source samples per output sample: from 48000 to 24000 Hz it is 2, and 1000 samples
        // become 500. At least one sample comes out, silent when the source was empty.
        const auto ratio = sourceRate / targetRate;
        const auto outLength = (int) std::lround(juce::jmax(1.0, rawLength / ratio));
        out->setSize(rawChannels, outLength);
        out->clear();

        if (rawChannels > 0 && rawLength > 0)
        {
            // Reads raw in place, without copying or looping, so raw must stay unchanged until the
            // output is filled.
            juce::MemoryAudioSource memory(raw, false, false);
            juce::ResamplingAudioSource resampler(&memory, false, rawChannels);
            resampler.setResamplingRatio(ratio);
            resampler.prepareToPlay(rawLength, sourceRate);
            resampler.getNextAudioBlock(juce::AudioSourceChannelInfo(out.get(), 0, outLength));
            resampler.releaseResources();
        }
    }
    else
    {
        // The next load reuses raw, so the published buffer needs samples of its own.
        out->makeCopyOf(raw);
    }

    publish(std::move(out));
}

void ResampledInternalBuffer::publish(Slot buffer)
{
    // The entry being overwritten belongs to the writer, so the buffer it releases was never the
    // reader's: nothing is freed on the reader's side.
    ring.write([&](Slot& entry) { entry = std::move(buffer); });
}

BufferView ResampledInternalBuffer::getLatest()
{
    // The view borrows the slot's pointers instead of copying the shared_ptr, so the reader does
    // not become an owner that might have to free the buffer.
    const auto* entry = ring.take();
    if (entry == nullptr || *entry == nullptr)
        return {};
    const auto& buffer = **entry;
    return { buffer.getArrayOfReadPointers(), buffer.getNumChannels(), buffer.getNumSamples() };
}
} // namespace Kesh::Audio::Sampler
