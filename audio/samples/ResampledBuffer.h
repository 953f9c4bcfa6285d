#pragma once

#include "audio/samples/SampleSource.h"
#include "framework/binaries/BinaryInfo.h"
#include "framework/core/Atomic.h"
#include "framework/rings/FiveSlotRing.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace Kesh::Audio::Sampler
{
// A read-only look at a published buffer; valid until the reader's next getLatest.
struct BufferView
{
    const float* const* channels = nullptr;
    int numChannels = 0;
    int numSamples = 0;

    // Not for the audio thread (allocates): copies the viewed samples into dest.
    void copyTo(juce::AudioBuffer<float>& dest) const;
};

// Loads one sample source whole, converted to a target rate, and hands the result to a reader
// through a five-slot ring, so the reader always finds a complete buffer and never waits.
class ResampledBuffer
{
public:
    explicit ResampledBuffer(std::shared_ptr<Source::Base> sourceToUse) : source(std::move(sourceToUse)) {}
    virtual ~ResampledBuffer() = default;

    // Reader thread (one at a time; the audio thread may be it): the newest published buffer, an
    // empty view before anything was loaded. Wait-free, no allocation, no lock.
    virtual BufferView getLatest() = 0;
    // Owner thread: loads the source anew at the current target rate.
    virtual void resampleReader() = 0;
    // Owner thread: publishes silence of the source's size.
    virtual void publishSilence() {}

    Kesh::Atomic<int> blockSize { 0 };
    // The target rate; nothing is resampled until a rate above 0 is set.
    Kesh::Atomic<double> sampleRate { -500.0 };
    std::shared_ptr<Source::Base> source;
};

class ResampledInternalBuffer : public ResampledBuffer
{
public:
    explicit ResampledInternalBuffer(const juce::File& file);
    explicit ResampledInternalBuffer(const Binaries::BinaryInfo& resource);
    // An embedded resource of the "BinaryData" namespace, looked up by its file name.
    explicit ResampledInternalBuffer(const juce::String& resourceFileName);
    // Cancels a queued load and waits for a running one.
    ~ResampledInternalBuffer() override;

    // Owner thread. With a changed block size or rate: publishes silence at once, then loads the
    // source (on the pool, or inline when loadOnPool is false) when it opens and the rate is
    // above 0; otherwise publishes silence only. Unchanged values do nothing.
    void prepare(int newBlockSize, double newSampleRate);

    BufferView getLatest() override;
    void resampleReader() override;
    void publishSilence() override;

    // Owner thread: false makes every later load run inline on the calling thread.
    bool loadOnPool = true;

private:
    using Slot = std::shared_ptr<juce::AudioBuffer<float>>;

    // The loading job: reads `from` whole, converts it to targetRate and publishes the result.
    void load(double targetRate, Source::Base& from);
    // Owner thread or the loading job; the ring takes the publishers in turn.
    void publish(Slot buffer);

    juce::AudioBuffer<float> raw; // touched only by the loading job (one at a time)
    juce::ThreadPool& pool;
    // Two publishers may race (a placeholder from the owner, a result from a pool job), so
    // writers are serialised; the reader never waits for them.
    Rings::FiveSlotRing<Slot, Rings::SerialisedWriters> ring;
};
} // namespace Kesh::Audio::Sampler
