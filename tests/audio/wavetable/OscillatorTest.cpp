#include "tests/audio/wavetable/WavetableTestSupport.h"

#include "audio/wavetable/Oscillator.h"
#include "audio/wavetable/TableReader.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace Kesh::Audio::WavetableSynth::Testing
{
namespace
{
TEST(WavetableOscillator, TheCubicReadClampsAtTheEndsOfTheTable)
{
    const float table[] = { 1.0f, 2.0f, 4.0f, 8.0f, 16.0f };
    // Phase 0 is the first sample, phase 1 the last; between 1 and 1.5 the last, above that 0.
    EXPECT_FLOAT_EQ(readCubic(table, 5, 0.0), 1.0f);
    EXPECT_FLOAT_EQ(readCubic(table, 5, 0.5), 4.0f);
    EXPECT_FLOAT_EQ(readCubic(table, 5, 1.0), 16.0f);
    EXPECT_FLOAT_EQ(readCubic(table, 5, 1.5), 16.0f);
    EXPECT_FLOAT_EQ(readCubic(table, 5, 1.6), 0.0f);
    // Just below phase 1: between samples 3 and 4 with sample 4 repeated as p3.
    const auto t = 0.9;
    const auto x = (float) (t * 4 - 3);
    const auto expected = 0.5f * (2 * 8.0f + (16.0f - 4.0f) * x + (2 * 4.0f - 5 * 8.0f + 4 * 16.0f - 16.0f) * x * x
                                  + (16.0f - 4.0f + 3 * (8.0f - 16.0f)) * x * x * x);
    EXPECT_NEAR(readCubic(table, 5, t), expected, 1e-5f);
    // Near phase 0 the first sample stands in for the one before it.
    const auto y = (float) (0.1 * 4);
    EXPECT_NEAR(readCubic(table, 5, 0.1),
                0.5f * (2 * 1.0f + (2.0f - 1.0f) * y + (2 * 1.0f - 5 * 1.0f + 4 * 2.0f - 4.0f) * y * y + (4.0f - 1.0f + 3 * (1.0f - 2.0f)) * y * y * y),
                1e-5f);
    EXPECT_EQ(readCubic(table, 0, 0.3), 0.0f);
}

TEST(WavetableOscillator, ChannelsReadTheTableChannelOfTheSameIndexModuloItsCount)
{
    juce::AudioBuffer<float> stereo(2, 3);
    for (int n = 0; n < 3; ++n)
    {
        stereo.setSample(0, n, 1.0f);
        stereo.setSample(1, n, 2.0f);
    }
    juce::AudioBuffer<float> mono(1, 3);
    mono.clear();
    mono.setSample(0, 0, 5.0f);
    const double phases[] = { 0.0, 0.0 };

    juce::AudioBuffer<float> one(1, 2);
    readTable(stereo, phases, one, 2);
    EXPECT_EQ(one.getSample(0, 1), 1.0f);

    juce::AudioBuffer<float> two(2, 2);
    readTable(mono, phases, two, 2);
    EXPECT_EQ(two.getSample(0, 0), 5.0f);
    EXPECT_EQ(two.getSample(1, 0), 5.0f);

    juce::AudioBuffer<float> empty;
    two.setSample(0, 0, 3.0f);
    readTable(empty, phases, two, 2);
    EXPECT_EQ(two.getMagnitude(0, 2), 0.0f);
}

TEST(WavetableOscillator, OctavesAndSemitonesShiftTheVoiceFrequency)
{
    EXPECT_NEAR(Oscillator::frequencyFor(440.0f, -1, 12), 440.0f, 0.01f);
    EXPECT_NEAR(Oscillator::frequencyFor(440.0f, 1, 0), 880.0f, 0.01f);
    EXPECT_NEAR(Oscillator::frequencyFor(300.0f, 0, -12), 150.0f, 0.01f);
    EXPECT_NEAR(Oscillator::frequencyFor(300.0f, -3, 7), 300.0f / 8.0f * std::pow(2.0f, 7.0f / 12.0f), 0.01f);
}

TEST(WavetableOscillator, UnisonCopiesDetuneAndPanBySpread)
{
    std::array<Oscillator::CopySetting, 2> copies;
    ASSERT_EQ(Oscillator::copiesFor(440.0f, 1, 1.0f, copies), 1);
    EXPECT_FLOAT_EQ(copies[0].frequency, 440.0f);
    EXPECT_FLOAT_EQ(copies[0].pan, 0.5f);
    EXPECT_FLOAT_EQ(copies[0].gain, 1.0f);

    struct Case
    {
        float spread;
        double cents;
        float pan0;
        float pan1;
    };
    for (const auto& c : { Case { 0.0f, 1.0, 0.5f, 0.5f }, Case { 0.5f, 5.5, 0.25f, 0.75f }, Case { 1.0f, 10.0, 0.0f, 1.0f } })
    {
        ASSERT_EQ(Oscillator::copiesFor(440.0f, 2, c.spread, copies), 2);
        EXPECT_NEAR(copies[0].frequency, 440.0 * std::pow(2.0, -c.cents / 1200.0), 0.002) << c.spread;
        EXPECT_NEAR(copies[1].frequency, 440.0 * std::pow(2.0, c.cents / 1200.0), 0.002) << c.spread;
        EXPECT_FLOAT_EQ(copies[0].pan, c.pan0);
        EXPECT_FLOAT_EQ(copies[1].pan, c.pan1);
        EXPECT_FLOAT_EQ(copies[0].gain, 0.5f);
        EXPECT_FLOAT_EQ(copies[1].gain, 0.5f);
    }
}

TEST(WavetableOscillator, ASingleCopyIsCentredWithEqualPowerAndAdvancesOnlyTheFirstPhase)
{
    Params params;
    auto& group = params.oscillators[0];
    setPlain(*group.type.parameter, (float) positionOf("Basics - Saw.wav"));
    SampleList::getInstance().loadTables();

    Oscillator oscillator;
    oscillator.prepare(2, 256, sampleRate);
    oscillator.startNote(1, 0.5f);

    juce::AudioBuffer<float> scratch(2, 256);
    scratch.clear();
    oscillator.render(scratch, 256, group, 400.0f);

    EXPECT_NEAR(oscillator.getCopy(0).phase, std::fmod(256 * 400.0 / sampleRate, 1.0), 1e-5);
    EXPECT_EQ(oscillator.getCopy(1).phase, 0.0);
    const auto* table = SampleList::getInstance().getTable(group.type.parameter->getIndex());
    for (int n = 0; n < 256; n += 17)
    {
        const auto phase = oscillator.getCopy(0).phaseList[(size_t) n];
        const auto raw = readCubic(table->getReadPointer(0), table->getNumSamples(), phase);
        EXPECT_NEAR(scratch.getSample(0, n), raw * 0.70710678f, 1e-5f) << n;
    }
}
} // namespace
} // namespace Kesh::Audio::WavetableSynth::Testing

namespace Kesh::Audio::WavetableSynth::Testing
{
// The reads the voices use (both channels of a stereo table from one set of places, a one-channel
// table read once, four or eight samples at a time where the machine allows, a pan and a scaled
// add in the same pass) give exactly
// the samples of the plain read, at every phase: inside the table, at its ends, past phase 1, below
// 0, and for runs of every length.
TEST(WavetableOscillator, TheFastReadsGiveExactlyTheSamplesOfThePlainRead)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    SubTable stereo(2, 1000), mono(1, 1000);
    for (int i = 0; i < 1000; ++i)
    {
        stereo.setSample(0, i, sample(rng));
        stereo.setSample(1, i, sample(rng));
        mono.setSample(0, i, sample(rng));
    }

    std::vector<double> phases(600);
    const double edges[] = { 0.0, 1e-9, 0.0005, 0.0011, 0.9985, 0.999, 0.9995, 1.0 - 1e-12, 1.0, 1.2, 1.5, 1.7, -0.3, -1e-9 };
    for (size_t k = 0; k < phases.size(); ++k)
        phases[k] = k % 7 == 3 ? edges[(k / 7) % std::size(edges)] : unit(rng);

    for (const int width : { 512, 256, 128 })
    {
        limitVectorWidth(width);
        for (const int n : { 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 600 })
        {
            for (const auto* table : { &stereo, &mono })
            {
                juce::AudioBuffer<float> fast(2, n), plain(2, n);
                readTable(*table, phases.data(), fast, n);
                readTable(static_cast<const juce::AudioBuffer<float>&>(*table), phases.data(), plain, n);
                for (int c = 0; c < 2; ++c)
                    for (int k = 0; k < n; ++k)
                        ASSERT_EQ(fast.getSample(c, k), plain.getSample(c, k)) << "channel " << c << " sample " << k << " of " << n
                                                                                << " width " << width << " phase " << phases[(size_t) k];
            }

            // Read, pan and scaled add in one pass against the three steps, from a stereo table and
            // from a mono one that feeds both channels.
            for (const auto* table : { &stereo, &mono })
            {
                juce::AudioBuffer<float> fused(2, n), steps(2, n), read(2, n);
                for (int c = 0; c < 2; ++c)
                    for (int k = 0; k < n; ++k)
                    {
                        fused.setSample(c, k, (float) (k + c) * 0.01f);
                        steps.setSample(c, k, (float) (k + c) * 0.01f);
                    }
                ASSERT_TRUE(addTableInto(*table, phases.data(), fused, n, 0.83f, 0.55f, 0.5f));
                readTable(static_cast<const juce::AudioBuffer<float>&>(*table), phases.data(), read, n);
                read.applyGain(0, 0, n, 0.83f);
                read.applyGain(1, 0, n, 0.55f);
                for (int c = 0; c < 2; ++c)
                    steps.addFrom(c, 0, read, c, 0, n, 0.5f);
                for (int c = 0; c < 2; ++c)
                    for (int k = 0; k < n; ++k)
                        ASSERT_EQ(fused.getSample(c, k), steps.getSample(c, k))
                            << "channel " << c << " sample " << k << " of " << n << " from " << table->getNumChannels() << " channels";
            }
        }
    }
    limitVectorWidth(512);
}
} // namespace Kesh::Audio::WavetableSynth::Testing

namespace Kesh::Audio::WavetableSynth::Testing
{
// A phase list worked out four phases at a time follows step-by-step addition to within rounding,
// stays in [0, 1) and leaves the phase where the additions would, for steps from 0 to several
// cycles a sample (a copy pitched far above the sample rate).
TEST(WavetableOscillator, PhaseListsFollowStepByStepAdditionAndStayBelowOne)
{
    // Two phases a whisker either side of a wrap are the same place on the cycle.
    const auto apart = [](double a, double b) {
        const auto d = std::abs(a - b);
        return std::min(d, 1.0 - d);
    };
    std::vector<double> list(600);
    for (const double step : { 0.0, 1e-6, 0.0123, 0.5, 0.999999, 1.0, 2.75, 7.3 })
        for (const double start : { 0.0, 0.3, 0.999999999 })
            for (const int n : { 1, 3, 4, 5, 64, 513 })
            {
                auto phase = start, serial = start;
                fillPhases(phase, step, list.data(), n);
                for (int k = 0; k < n; ++k)
                {
                    ASSERT_GE(list[(size_t) k], 0.0);
                    ASSERT_LT(list[(size_t) k], 1.0);
                    ASSERT_LE(apart(list[(size_t) k], serial), 1e-9) << "step " << step << " start " << start << " sample " << k;
                    serial = advancePhase(serial, step);
                }
                ASSERT_LT(phase, 1.0);
                ASSERT_LE(apart(phase, serial), 1e-9) << "step " << step << " start " << start << " after " << n;
            }
}
} // namespace Kesh::Audio::WavetableSynth::Testing
