/*
 * Checks a delay line with a lowpass in its feedback loop at three levels: the bare filter and
 * delay, the functions that turn settings and tempo into a cutoff and a time, and the stage that
 * mixes dry and wet sound. The sound tests send an impulse, a step or noise through run() and
 * compare sums or single samples with values worked out from the sample rate. Delay time, feedback
 * and mix glide, so a test that needs fixed values first calls prepareSettled() on a bare delay or
 * settle() on a stage; a running glide would shift the expected echoes.
 */
#include "audio/dsp/AnalogDelayParams.h"
#include "audio/dsp/DelayStage.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace Kesh::Audio;
using namespace Kesh::Audio::AnalogDelay;

namespace
{
// At this rate the delay times used below fall on whole samples: 0.1 s is 4800, 0.01 s is 480 and
// 0.375 s is 18000, so an echo can be looked for at one exact index.
constexpr double rate = 48000.0;
constexpr int block = 512;

using Delay = Filters::FilteredDelay<DelayFilter>;

// A delay already settled at a delay of `samples` and a feedback gain, with the 1 kHz loop filter.
void prepareSettled(Delay& delay, float samples, float gain, int channels = 2)
{
    delay.setDelayTime(samples); // not yet prepared: no glide, the values jump
    delay.setFeedbackGain(gain);
    delay.prepare({ rate, (juce::uint32) block, (juce::uint32) channels });
    delay.setFilter(getLoopCutoff(0.5f), 1.0f);
}

// Runs a signal (impulse at sample 0 of channel 0 unless given) through in blocks; returns each
// channel's output.
std::vector<std::vector<float>> run(std::function<void(juce::AudioBuffer<float>&)> processBlock,
                                    int numSamples,
                                    int channels = 2,
                                    std::function<float(int, int)> input = {})
{
    if (! input)
        input = [](int c, int i) { return c == 0 && i == 0 ? 1.0f : 0.0f; };

    std::vector<std::vector<float>> out((size_t) channels);
    juce::AudioBuffer<float> buffer(channels, block);

    // The length is rounded up to whole blocks, so a caller gets at least what it asks for: 6000
    // samples take 12 blocks and return 6144.
    for (int start = 0; start < numSamples; start += block)
    {
        // The input is asked for a whole block of channel 0, then for the same block of channel 1.
        // A source with state, such as a random generator, is read in that order.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < block; ++i)
                buffer.setSample(c, i, input(c, start + i));

        processBlock(buffer);

        for (int c = 0; c < channels; ++c)
            out[(size_t) c].insert(out[(size_t) c].end(), buffer.getReadPointer(c), buffer.getReadPointer(c) + block);
    }

    return out;
}

double sum(const std::vector<float>& x, int from, int to)
{
    // The start value 0.0 makes the sum run in double; an int 0 would cut each partial sum to a
    // whole number. The range ends before `to`, which must not pass the vector's size.
    return std::accumulate(x.begin() + from, x.begin() + to, 0.0);
}

bool allFinite(const std::vector<float>& x)
{
    return std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); });
}
} // namespace

TEST(FilteredDelay, impulseReturnsThroughTheLoopFilterAtTheDelayTimeAndRepeats)
{
    Delay delay;
    const float gain = 0.25f;
    prepareSettled(delay, 4800.0f, gain);

    const auto out = run([&](auto& b) { delay.process(b); }, 4 * 4800 + block);
    const auto& wet = out[0];

    // Nothing before the delay time, then the loop filter's impulse response.
    EXPECT_EQ(std::count_if(wet.begin(), wet.begin() + 4800, [](float v) { return v != 0.0f; }), 0);
    // A second filter with the same cutoff and Q, fed the impulse directly, gives the response
    // that the delay must return 4800 samples later.
    DelayFilter reference;
    reference.prepare(rate);
    reference.setParameters(getLoopCutoff(0.5f), 1.0f);
    for (int i = 0; i < 200; ++i)
        ASSERT_NEAR(wet[(size_t) (4800 + i)], reference.processSample(0, i == 0 ? 1.0f : 0.0f), 1.0e-6f) << i;

    // The fed-back echo enters before the filter and after it: each repeat carries 2G of the last
    // (the lowpass passes its sum unchanged).
    EXPECT_NEAR(sum(wet, 4800, 9600), 1.0, 1.0e-3);
    // With G = 0.25 the second echo sums to 2 * 0.25 = 0.5 and the third to 4 * 0.0625 = 0.25.
    // Summing a full delay period catches an echo however the filter spreads it in time.
    EXPECT_NEAR(sum(wet, 9600, 14400), 2.0 * gain, 1.0e-3);
    EXPECT_NEAR(sum(wet, 14400, 19200), 4.0 * gain * gain, 1.0e-3);

    // The other channel's line is independent.
    EXPECT_EQ(*std::max_element(out[1].begin(), out[1].end()), 0.0f);
}

TEST(FilteredDelay, monoBufferUsesTheFirstSetOnly)
{
    Delay delay;
    // Prepared for two channels but run with a buffer of one: the delay has to go by the buffer's
    // channel count.
    prepareSettled(delay, 100.0f, 0.0f, 2);
    const auto out = run([&](auto& b) { delay.process(b); }, block, 1);
    EXPECT_EQ(sum(out[0], 0, 100), 0.0);
    EXPECT_NEAR(sum(out[0], 100, block), 1.0, 2.0e-3);
}

TEST(FilteredDelay, timeChangeGlidesWithAnOffsetPerSample)
{
    Delay delay;
    prepareSettled(delay, 4800.0f, 0.0f);
    juce::AudioBuffer<float> buffer(2, 100);
    buffer.clear();

    // Once prepared, the delay glides to a new time. 4800 samples more over a glide of 0.1 s,
    // which is 4800 steps, moves the offset by one per sample: 4900 after this block of 100.
    delay.setDelayTime(9600.0f);
    delay.process(buffer);
    EXPECT_NEAR(delay.getReadOffset(), 4800.0f + 100.0f, 0.05f); // one step per sample

    // With the block above these make 48 * 100 = 4800 samples, exactly the length of the glide.
    for (int i = 0; i < 47; ++i)
        delay.process(buffer);
    EXPECT_NEAR(delay.getReadOffset(), 9600.0f, 0.05f);
    EXPECT_FALSE(delay.getDelayTime().isGliding());
}

TEST(FilteredDelay, offsetsAreClampedToTheLineAndNegativeTargetsKeepTheLastOne)
{
    Delay delay;
    prepareSettled(delay, 5.0e6f, 0.0f);
    juce::AudioBuffer<float> buffer(2, 16);
    buffer.clear();
    delay.process(buffer);
    EXPECT_EQ(delay.getReadOffset(), (float) (Delay::lineLength - 2));

    Delay other;
    prepareSettled(other, 300.0f, 0.0f);
    other.process(buffer);
    // From 300 to -10 in 4800 steps the delay shrinks by about 0.065 per sample and crosses zero
    // after some 4645 of them; the 400 * 16 = 6400 samples below run past that point.
    other.setDelayTime(-10.0f);
    // The glide passes 0; from there on the offset stays at the last non-negative delay.
    for (int i = 0; i < 400; ++i)
        other.process(buffer);
    EXPECT_GE(other.getReadOffset(), 0.0f);
    // The last non-negative value is less than one step of 0.065 above zero, hence the bound of
    // 0.1.
    EXPECT_LT(other.getReadOffset(), 0.1f);
}

TEST(FilteredDelay, resetSilencesTheTailAtOnce)
{
    Delay delay;
    prepareSettled(delay, 1000.0f, 0.4f);
    // Three blocks, 1536 samples: the first echo at 1000 has sounded and the repeat due at 2000 is
    // still in the line. Without the reset it would come out in the silent run below.
    run([&](auto& b) { delay.process(b); }, 1200);
    delay.reset();

    const auto out = run([&](auto& b) { delay.process(b); }, 10000, 2, [](int, int) { return 0.0f; });
    EXPECT_EQ(*std::max_element(out[0].begin(), out[0].end()), 0.0f);
}

// No cutoff, Q or sample rate makes the loop filter produce Inf or NaN or the loop grow: the
// cutoff is kept below Nyquist before the coefficient is computed.
struct StabilityCase
{
    double sampleRate;
    // May lie above Nyquist, below zero or be NaN; the filter has to cope with each.
    float cutoff;
    float q;
};

// GoogleTest finds this by the type of its argument, so it stays in the same namespace as the
// struct; otherwise a failing case would be printed as raw bytes.
void PrintTo(const StabilityCase& c, std::ostream* os) { *os << c.sampleRate << " Hz, cutoff " << c.cutoff << ", Q " << c.q; }

class DelayFilterStability : public ::testing::TestWithParam<StabilityCase>
{
};

TEST_P(DelayFilterStability, staysFiniteAndBounded)
{
    const auto& c = GetParam();
    Delay delay;
    delay.setDelayTime(37.0f);
    delay.setFeedbackGain(DelayStage::maximumFeedback);
    delay.prepare({ c.sampleRate, (juce::uint32) block, 2 });
    delay.setFilter(c.cutoff, c.q);

    // The coefficients are checked before any sound is run, so that a bad one is reported as such
    // and not as noise in the output. A NaN cutoff must not reach them, and a negative one must
    // not turn g negative.
    const auto& f = delay.getFilter();
    ASSERT_TRUE(std::isfinite(f.g) && std::isfinite(f.h) && std::isfinite(f.R2));
    EXPECT_GE(f.g, 0.0f);

    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    juce::Random random(7);
    const auto out = run([&](auto& b) { delay.process(b); }, 48000, 2, [&](int, int) { return random.nextFloat() * 2.0f - 1.0f; });
    ASSERT_TRUE(allFinite(out[0]));
    // The largest absolute value, from both the highest and the lowest sample. At a delay of 37
    // samples the run goes round the loop about 1300 times, so a gain only slightly above one
    // would pass the bound by far: 1.01 to the power of 1300 is over 400000.
    const auto peak = std::max(*std::max_element(out[0].begin(), out[0].end()), -*std::min_element(out[0].begin(), out[0].end()));
    EXPECT_LT(peak, 20.0f);
}

// The cutoffs lie above Nyquist (20000 Hz at a rate of 8000), right on it (22050 at 44100), well
// inside the range, and far outside any sensible one; one case has a Q of zero.
INSTANTIATE_TEST_SUITE_P(FilteredDelay,
                         DelayFilterStability,
                         ::testing::Values(StabilityCase { 8000.0, 20000.0f, 1.0f },
                                           StabilityCase { 22050.0, 20000.0f, 1.0f },
                                           StabilityCase { 32000.0, 16000.0f, 1.0f },
                                           StabilityCase { 44100.0, 22050.0f, 1.0f },
                                           StabilityCase { 48000.0, 20000.0f, 1.0f },
                                           StabilityCase { 96000.0, 100.0f, 1.0f },
                                           StabilityCase { 44100.0, 1.0e9f, 1.0f },
                                           StabilityCase { 44100.0, -50.0f, 1.0f },
                                           StabilityCase { 44100.0, 1000.0f, 0.0f },
                                           StabilityCase { 44100.0, std::nanf(""), 1.0f }));

TEST(DelayFilter, startsAtThreeHundredHertzForCdRate)
{
    DelayFilter filter;
    // The values a filter has before prepare() or setParameters(): g is tan(pi * 300 / 44100) =
    // 0.0213746, and h is 1 / (1 + g + g * g) = 0.978635.
    EXPECT_NEAR(filter.g, 0.021374634f, 1.0e-7f);
    EXPECT_NEAR(filter.h, 0.97863489f, 1.0e-6f);
}

TEST(AnalogDelay, loopCutoffFollowsAnalog)
{
    EXPECT_FLOAT_EQ(getLoopCutoff(0.0f), 20000.0f);
    // The middle is not the geometric mean of the two ends, which would be about 1414 Hz, so the
    // curve between them is a rule of its own.
    EXPECT_NEAR(getLoopCutoff(0.5f), 1000.0f, 0.5f);
    EXPECT_FLOAT_EQ(getLoopCutoff(1.0f), 100.0f);
    // A setting above 1 is held at the lowest cutoff.
    EXPECT_FLOAT_EQ(getLoopCutoff(2.0f), 100.0f);
}

struct SyncCase
{
    // Index into the names of TimeMap, 0 for "1/2" to 7 for "1/32".
    int division;
    double bpm;
    double seconds;
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << "division " << c.division << " at " << c.bpm << " BPM"; }

class DelaySyncTime : public ::testing::TestWithParam<SyncCase>
{
};

TEST_P(DelaySyncTime, isTheDivisionAtTheTempo)
{
    const auto& c = GetParam();
    Settings settings;
    settings.mode = Settings::sync;
    settings.timeSync = c.division;
    EXPECT_DOUBLE_EQ(getDelaySeconds(settings, c.bpm, TimeMap::getInstance()), c.seconds);
}

// A beat at 120 BPM lasts 0.5 s, so "1/2" is 1.0 s and "1/4" is 0.5 s; a dotted division is half
// as long again, "1/4D" 0.75 s. A NaN tempo is treated like 0: a quarter at 100 BPM is 60 / 100 =
// 0.6 s.
INSTANTIATE_TEST_SUITE_P(AnalogDelay,
                         DelaySyncTime,
                         ::testing::Values(SyncCase { 0, 120.0, 1.0 },
                                           SyncCase { 1, 120.0, 0.75 },
                                           SyncCase { 2, 120.0, 0.5 },
                                           SyncCase { 3, 120.0, 0.375 }, // "1/8D"
                                           SyncCase { 4, 120.0, 0.25 },
                                           SyncCase { 5, 120.0, 0.1875 },
                                           SyncCase { 6, 120.0, 0.125 },
                                           SyncCase { 7, 120.0, 0.0625 },
                                           SyncCase { 2, 0.0, 0.6 }, // no tempo: 100 BPM
                                           SyncCase { 2, std::nan(""), 0.6 }));

TEST(AnalogDelay, timeMapHasTheDivisionsInChoiceOrder)
{
    const auto names = TimeMap::getInstance().getNames();
    // The position of a name is the value of Settings::timeSync, so moving one would change what a
    // given setting means.
    EXPECT_EQ(names, juce::StringArray({ "1/2", "1/4D", "1/4", "1/8D", "1/8", "1/16D", "1/16", "1/32" }));
    EXPECT_EQ(&TimeMap::getInstance(), &TimeMap::getInstance());
}

// The stage: delay plus the equal-power dry/wet mix, driven from plain settings.
struct DelayStageFixture : ::testing::Test
{
    // GoogleTest builds a new fixture for each test, so no echo or glide carries over from one to
    // the next.
    DelayStage stage;
    Settings settings;

    void SetUp() override { stage.prepare({ rate, (juce::uint32) block, 2 }); }

    // Lets the 0.1 s glides (delay time, feedback, mix gains) settle on silence.
    void settle()
    {
        juce::AudioBuffer<float> silence(2, block);
        // 20 blocks of 512 are 10240 samples, more than twice the 4800 that a glide takes.
        for (int i = 0; i < 20; ++i)
        {
            // The stage writes its output into the buffer, so the silence has to be made anew for
            // each block.
            silence.clear();
            stage.process(silence, settings, 120.0);
        }
    }

    std::vector<std::vector<float>> play(int numSamples, std::function<float(int, int)> input = {})
    {
        // An empty input is passed on as it is, and run() then supplies its impulse.
        return run([this](auto& b) { stage.process(b, settings, 120.0); }, numSamples, 2, std::move(input));
    }
};

TEST_F(DelayStageFixture, freeModeEchoesAtTheSetTime)
{
    // The values are mode, time, timeSync, feedback, mix and analog. Mix 1 leaves only the echo,
    // and feedback 0 lets it sound once.
    settings = { Settings::free, 0.1f, 0, 0.0f, 1.0f, 0.0f };
    settle();
    const auto out = play(6000);
    // Wet only: the dry gain cos(pi/2) is -4.4e-8 in single precision.
    EXPECT_NEAR(sum(out[0], 0, 4800), 0.0, 1.0e-6);
    EXPECT_GT(out[0][4800], 0.0f);
    EXPECT_NEAR(sum(out[0], 4800, 6000), 1.0, 2.0e-3);
}

TEST_F(DelayStageFixture, syncModeEchoesAtTheTempoDivision)
{
    settings = { Settings::sync, 0.1f, 3, 0.0f, 1.0f, 0.0f }; // "1/8D" at 120 BPM: 0.375 s
    settle();
    const auto out = play(19000);
    // 0.375 s is 18000 samples. The free time of 0.1 s is also set, and this sum would show an
    // echo at 4800 if sync mode used it.
    EXPECT_NEAR(sum(out[0], 0, 18000), 0.0, 1.0e-6);
    EXPECT_GT(out[0][18000], 0.0f);
}

TEST_F(DelayStageFixture, mixZeroGivesTheDryInputUnchanged)
{
    // Mix 0 gives a dry gain of cos(0) = 1 and a wet gain of sin(0) = 0, so the comparison can be
    // exact although the loop runs with feedback.
    settings = { Settings::free, 0.01f, 0, 0.4f, 0.0f, 0.5f };
    settle();
    juce::Random random(3);
    std::vector<float> input;
    // 4096 samples are eight whole blocks, so the recorded input is as long as the output. Channel
    // 0 is recorded in sample order because run() asks for its block in one go.
    const auto out = play(4096,
                          [&](int c, int)
                          {
                              const auto x = random.nextFloat() - 0.5f;
                              if (c == 0)
                                  input.push_back(x);
                              return x;
                          });
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ(out[0][i], input[i]) << i;
}

TEST_F(DelayStageFixture, mixBlendsDryAndWetWithEqualPower)
{
    settings = { Settings::free, 0.1f, 0, 0.0f, 0.5f, 0.0f };
    settle();
    // The step ends at sample 4800, just when its echo arrives, so dry and wet sound do not
    // overlap and each gain can be read alone.
    const auto out = play(6000, [](int, int i) { return i < 4800 ? 1.0f : 0.0f; });

    // Before the first echo only the dry signal, at cos(pi/4); the echo of a long step at
    // sin(pi/4) once the loop filter has settled.
    EXPECT_NEAR(out[0][100], 0.70710677f, 1.0e-6f);
    // The echo of input sample 1100, far enough into the step for the filter to have settled.
    EXPECT_NEAR(out[0][5900], 0.70710677f, 1.0e-3f);
}

TEST_F(DelayStageFixture, processesBuffersLongerThanThePreparedBlock)
{
    settings = { Settings::free, 0.01f, 0, 0.0f, 1.0f, 0.0f };
    settle();
    // 2055 samples: four pieces of the prepared 512 and one of 7.
    juce::AudioBuffer<float> longBuffer(2, 4 * block + 7);
    longBuffer.clear();
    longBuffer.setSample(0, 0, 1.0f);
    longBuffer.setSample(0, 4 * block + 2 - 480, 1.0f); // its echo lands in the last, short piece
    stage.process(longBuffer, settings, 120.0);
    EXPECT_NEAR(longBuffer.getMagnitude(0, 1, 479), 0.0f, 1.0e-6f);
    EXPECT_GT(longBuffer.getSample(0, 480), 0.01f);
    // The second impulse is at 1570, so its echo is due at 1570 + 480 = 2050, inside the last
    // piece, which starts at 2048.
    EXPECT_GT(longBuffer.getSample(0, 4 * block + 2), 0.01f);
}

TEST_F(DelayStageFixture, processingAllocatesNothing)
{
    KESH_REQUIRE_ALLOCATION_HOOK();
    settings = { Settings::sync, 0.3f, 4, 0.3f, 0.4f, 0.7f };
    juce::AudioBuffer<float> buffer(2, block);
    buffer.clear();

    // Made after the buffer, whose own allocation must not be counted.
    Kesh::Testing::AllocationCounter counter;
    for (int i = 0; i < 30; ++i)
    {
        // Mix, analog and tempo change from block to block, so gliding and setting the filter anew
        // are counted as well. 30 blocks cover all 12 pairs of mix and analog.
        settings.mix = (float) (i % 3) * 0.3f; // glides too
        settings.analog = (float) (i % 4) * 0.25f;
        stage.process(buffer, settings, 90.0 + i);
    }
    EXPECT_EQ(counter.getAllocations(), 0);
}

TEST(AnalogDelayParams, giveTheDefaultSettings)
{
    Params params;
    const auto settings = params.getSettings();
    EXPECT_EQ(settings.mode, Settings::sync);
    EXPECT_FLOAT_EQ(settings.time, 0.1f);
    EXPECT_EQ(settings.timeSync, 2);
    EXPECT_FLOAT_EQ(settings.feedback, 0.1f);
    EXPECT_FLOAT_EQ(settings.mix, 0.0f);
    EXPECT_FLOAT_EQ(settings.analog, 0.5f);

    std::vector<juce::String> ids;
    for (const auto& entry : params.getParams())
        ids.push_back(entry.id);
    // The same order as the fields of Settings.
    EXPECT_EQ(ids, (std::vector<juce::String> { "Mode", "Time", "TimeSync", "Feedback", "Mix", "Analog" }));
    // Ties the default index 2 to the division it stands for.
    EXPECT_EQ(params.timeSync.parameter->getCurrentChoiceName(), "1/4");
}
