/*
 * Drives a resampled buffer from both of its sides: an owner that prepares and publishes, and a
 * reader that takes the latest view. Most tests turn loadOnPool off, so that prepare does the
 * whole load itself and the result can be checked on the next line. The others leave the load to
 * the pool and wait for it, with a wrapped source that counts loads and can hold one back.
 * Expected lengths follow from source length times target rate divided by source rate.
 */
#include "audio/samples/ResampledBuffer.h"
#include "framework/binaries/Registry.h"
#include "tests/audio/formats/TestAudioFiles.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using namespace Kesh::Testing;
using Kesh::Audio::Sampler::BufferView;
using Kesh::Audio::Sampler::ResampledInternalBuffer;
namespace Source = Kesh::Audio::Sampler::Source;

// A source that counts its loads and can hold a load until the test lets it go.
struct CountingSource : Source::Base
{
    // Tests wrap the source the buffer already has and put the wrapper in its place before the
    // first prepare, so that no load escapes the count.
    explicit CountingSource(std::shared_ptr<Source::Base> inner) : inner(std::move(inner)) {}

    double getSampleRate() override { return inner->getSampleRate(); }
    int getNumChannels() override { return inner->getNumChannels(); }
    bool open() override { return inner->open(); }
    int getLength() override { return inner->getLength(); }
    Kesh::OwningPointer<Source::SourceReader> createSourceReader() override
    {
        // Counted before the wait, so a test can see that a load has begun while it is still held.
        // The wait gives up after ten seconds, which keeps a failed test from blocking for good.
        ++loads;
        if (holdLoads)
            gate.wait(10000);
        return inner->createSourceReader();
    }

    std::shared_ptr<Source::Base> inner;
    // Atomic because a pool thread changes or reads these while the test thread uses them.
    std::atomic<int> loads { 0 };
    std::atomic<bool> holdLoads { false };
    juce::WaitableEvent gate;
};

// Every channel gets the same wave at half of full scale. A cyclesPerSample of 1/64 means a period
// of 64 samples.
ChannelData sine(int channels, int length, double cyclesPerSample)
{
    ChannelData data((size_t) channels, std::vector<int>((size_t) length));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            data[(size_t) c][(size_t) i] = (int) (0.5 * 0x7fffffff * std::sin(2.0 * juce::MathConstants<double>::pi * cyclesPerSample * i));
    return data;
}

// Takes samples from `from` up to but not including `to`; the range must not be empty, since its
// length is the divisor. The range 8000 to 72000 used below holds exactly 25 periods of 2560
// samples, so the mean square is not skewed by a partial period.
double rms(const BufferView& view, int channel, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) view.channels[channel][i] * view.channels[channel][i];
    return std::sqrt(sum / (to - from));
}

// An empty view counts as silent too, so tests that mean a real placeholder check its size as
// well.
bool isSilent(const BufferView& view)
{
    for (int c = 0; c < view.numChannels; ++c)
        for (int i = 0; i < view.numSamples; ++i)
            if (view.channels[c][i] != 0.0f)
                return false;
    return true;
}

TEST(ResampledBuffer, NothingIsPublishedBeforePrepare)
{
    ResampledInternalBuffer buffer(writeTempFile("a.wav", writeWav(makeSamples(1, 100))));
    const auto view = buffer.getLatest();
    EXPECT_EQ(view.numChannels, 0);
    EXPECT_EQ(view.numSamples, 0);
    EXPECT_EQ(buffer.sampleRate.load(), -500.0);
}

// 48 kHz to 1.92 MHz makes 2048 samples 81,920 long, and a sine stays a sine of the same level.
TEST(ResampledBuffer, InlineLoadArrivesAtTheTargetRate)
{
    ResampledInternalBuffer buffer(writeTempFile("mono.wav", writeWav(sine(1, 2048, 1.0 / 64.0), 24)));
    // Has to be set before prepare, which decides where the load runs.
    buffer.loadOnPool = false;
    buffer.prepare(1024, 1920000.0);

    const auto view = buffer.getLatest();
    ASSERT_EQ(view.numChannels, 1);
    ASSERT_EQ(view.numSamples, 81920);
    // Away from the edges the level of a sine at half scale is 0.5 / sqrt 2.
    EXPECT_NEAR(rms(view, 0, 8000, 72000), 0.5 / std::sqrt(2.0), 0.01);
    // One period of 64 source samples spans 2560 output samples: check the level at a quarter period.
    EXPECT_GT(std::abs(view.channels[0][40000 + 640]), 0.0f);
}

TEST(ResampledBuffer, SourceAtTheTargetRateIsCopiedUnchanged)
{
    // The noise in these samples makes any filtering visible, so matching values show that no
    // resampling took place. A 24-bit sample fits a float exactly, which leaves only the scaling
    // to compare.
    const auto data = makeSamples(2, 3000);
    ResampledInternalBuffer buffer(writeTempFile("same.wav", writeWav(data, 24, 48000.0)));
    buffer.loadOnPool = false;
    buffer.prepare(512, 48000.0);

    const auto view = buffer.getLatest();
    ASSERT_EQ(view.numChannels, 2);
    ASSERT_EQ(view.numSamples, 3000);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 3000; ++i)
            ASSERT_FLOAT_EQ(view.channels[c][i], (float) keptBits(data[(size_t) c][(size_t) i], 24) / (float) 0x7fffffff);
}

TEST(ResampledBuffer, PreparingTwiceWithTheSameValuesLoadsOnce)
{
    ResampledInternalBuffer buffer(writeTempFile("a.wav", writeWav(makeSamples(1, 500))));
    auto counting = std::make_shared<CountingSource>(buffer.source);
    buffer.source = counting;
    buffer.loadOnPool = false;

    buffer.prepare(256, 96000.0);
    buffer.prepare(256, 96000.0);
    EXPECT_EQ(counting->loads.load(), 1);
    // Only the rate differs from the call before, and that alone must cause a new load. 500 ×
    // 44100 / 48000 is 459.375, which rounds to 459 samples.
    buffer.prepare(256, 44100.0);
    EXPECT_EQ(counting->loads.load(), 2);
    EXPECT_EQ(buffer.getLatest().numSamples, (int) std::lround(500 * 44100.0 / 48000.0));
}

TEST(ResampledBuffer, InvalidSourceOrNoRatePublishesSilenceOnly)
{
    ResampledInternalBuffer missing(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("none.wav"));
    missing.loadOnPool = false;
    missing.prepare(256, 48000.0);
    auto view = missing.getLatest();
    EXPECT_EQ(view.numChannels, 0);
    EXPECT_EQ(view.numSamples, 0);

    ResampledInternalBuffer noRate(writeTempFile("a.wav", writeWav(makeSamples(2, 700))));
    auto counting = std::make_shared<CountingSource>(noRate.source);
    noRate.source = counting;
    // Without a rate there is nothing to resample to. The silent placeholder still has the 2
    // channels and 700 samples of the source, and that size must be found without creating a
    // source reader, as the count of 0 shows.
    noRate.prepare(256, 0.0);
    view = noRate.getLatest();
    EXPECT_EQ(counting->loads.load(), 0);
    EXPECT_EQ(view.numChannels, 2);
    EXPECT_EQ(view.numSamples, 700);
    EXPECT_TRUE(isSilent(view));
}

// While the pool loads, a reader on another thread (as the audio thread would) sees a silent
// placeholder of the source's size, then the resampled buffer; it never waits.
TEST(ResampledBuffer, PoolLoadShowsSilenceThenTheResampledBufferToAnotherThread)
{
    ResampledInternalBuffer buffer(writeTempFile("st.wav", writeWav(sine(2, 4800, 0.01), 16, 48000.0)));
    auto counting = std::make_shared<CountingSource>(buffer.source);
    counting->holdLoads = true;
    buffer.source = counting;

    buffer.prepare(128, 96000.0);
    // Waits until the load has started and is held at the gate. Only then is it certain that the
    // reader's first view is the placeholder and not the finished buffer.
    ASSERT_TRUE(pumpUntil([&] { return counting->loads.load() == 1; }));

    // The thread reports through atomics and the checks follow after the join. -1 means a value
    // was never set, -2 that the first view was not a silent stereo one.
    std::atomic<int> placeholderSize { -1 }, finalSize { -1 };
    std::atomic<bool> torn { false };
    std::thread reader([&] {
        const auto view = buffer.getLatest();
        placeholderSize = view.numChannels == 2 && isSilent(view) ? view.numSamples : -2;
        counting->gate.signal();
        // The deadline ends the loop if the load never arrives; finalSize then stays -1 and the
        // test fails instead of hanging.
        const auto end = juce::Time::getMillisecondCounter() + 5000;
        while (juce::Time::getMillisecondCounter() < end)
        {
            const auto latest = buffer.getLatest();
            // Any other size than the placeholder's counts as the final buffer. 4800 samples at
            // twice the rate make 9600, so the two cannot be confused.
            if (latest.numSamples != 4800)
            {
                torn = latest.numChannels != 2;
                finalSize = latest.numSamples;
                return;
            }
            std::this_thread::yield();
        }
    });
    // This thread blocks here and handles no messages, so the finished load has to reach the
    // reader without help from the message loop.
    reader.join();

    EXPECT_EQ(placeholderSize.load(), 4800);
    EXPECT_EQ(finalSize.load(), 9600);
    EXPECT_FALSE(torn.load());
}

// However often the owner publishes, the buffer the reader holds stays whole and unchanged until
// its next take: publishing never waits for the reader and never reuses the reader's slot.
TEST(ResampledBuffer, PublishingNeverWaitsAndNeverTouchesTheReadersBuffer)
{
    const auto data = makeSamples(1, 1000);
    ResampledInternalBuffer buffer(writeTempFile("a.wav", writeWav(data, 24, 48000.0)));
    buffer.loadOnPool = false;

    // Six publications with no reader yet.
    for (int i = 0; i < 6; ++i)
        buffer.publishSilence();

    buffer.prepare(64, 48000.0);
    const auto held = buffer.getLatest();
    ASSERT_EQ(held.numSamples, 1000);
    // The view only points at samples owned by the buffer, so a real copy is needed to notice a
    // later change to them.
    std::vector<float> copy(held.channels[0], held.channels[0] + 1000);

    for (int i = 0; i < 20; ++i)
    {
        // Even rounds use 96000 and odd ones 48001, 48003 and so on. No rate equals the one
        // before, so prepare cannot skip the load as it does for repeated values.
        buffer.prepare(64, i % 2 == 0 ? 96000.0 : 48000.0 + i);
        buffer.publishSilence();
    }
    EXPECT_EQ(std::vector<float>(held.channels[0], held.channels[0] + 1000), copy);

    buffer.prepare(64, 24000.0);
    EXPECT_EQ(buffer.getLatest().numSamples, 500);
}

// Pool loads of one buffer replace each other; destroying the buffer cancels a queued load and
// waits for a running one.
TEST(ResampledBuffer, LoadsOnThePoolReplaceEachOtherAndEndWithTheBuffer)
{
    const auto file = writeTempFile("a.wav", writeWav(makeSamples(2, 20000)));
    for (int round = 0; round < 20; ++round)
    {
        ResampledInternalBuffer buffer(file);
        buffer.prepare(64, 96000.0);
        // Asks for a different rate while the first load may be queued or running. 20000 samples
        // become 10000 at this rate and would be 40000 at the first, so the size tells which load
        // was published.
        buffer.prepare(64, 24000.0);
        // Odd rounds skip the wait and destroy the buffer at once, with its loads possibly still
        // under way.
        if (round % 2 == 0)
        {
            ASSERT_TRUE(pumpUntil([&] { return buffer.getLatest().numSamples == 10000 && ! isSilent(buffer.getLatest()); }));
        }
    }
}

TEST(ResampledBuffer, ResourceNameIsLookedUpInTheBinaryData)
{
    // Static because the lambda below captures nothing and can only reach variables of static
    // storage.
    static const auto wav = writeWav(makeSamples(1, 300));
    static const char* identifiers[] = { "testtone_wav" };
    static const char* names[] = { "testtone.wav" };
    Kesh::Binaries::registerResources(identifiers, names, 1,
                                      [](const char*, int& size) {
                                          size = (int) wav.getSize();
                                          return static_cast<const char*>(wav.getData());
                                      },
                                      Kesh::Binaries::Namespaces::binaryData);

    // A string is looked up by the original file name with its dot, not by the identifier. A name
    // that is not registered behaves like a missing file and gives an empty view.
    ResampledInternalBuffer buffer(juce::String("testtone.wav"));
    buffer.loadOnPool = false;
    buffer.prepare(64, 96000.0);
    EXPECT_EQ(buffer.getLatest().numSamples, 600);

    ResampledInternalBuffer absent(juce::String("nothing-here.wav"));
    absent.loadOnPool = false;
    absent.prepare(64, 96000.0);
    EXPECT_EQ(absent.getLatest().numChannels, 0);
}

TEST(ResampledBuffer, ViewCopiesIntoAnOwnedBuffer)
{
    ResampledInternalBuffer buffer(writeTempFile("a.wav", writeWav(makeSamples(2, 100), 16)));
    buffer.loadOnPool = false;
    buffer.prepare(64, 48000.0);
    const auto view = buffer.getLatest();
    // Starts with no channels and no samples, so copyTo has to size it before copying.
    juce::AudioBuffer<float> copy;
    view.copyTo(copy);
    ASSERT_EQ(copy.getNumChannels(), 2);
    ASSERT_EQ(copy.getNumSamples(), 100);
    EXPECT_EQ(copy.getSample(1, 50), view.channels[1][50]);
}
} // namespace
