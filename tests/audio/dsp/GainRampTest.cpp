/*
 * Checks a gain that moves in a straight line to its target over a fixed time, and the equal-power
 * pan that reads its position from such a ramp. The ramp starts at zero; setTarget() or process()
 * gives it a new target, and each processed sample takes one step and is multiplied by the value
 * reached. Most tests process a buffer of ones, so that the output is the gain curve itself.
 * prepare() fixes the number of steps from the sample rate, and with no steps a new target is
 * taken at once.
 */
#include "audio/dsp/GainRamp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kesh::Audio;

namespace
{
juce::AudioBuffer<float> ones(int channels, int samples)
{
    juce::AudioBuffer<float> buffer(channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 1.0f, samples);
    return buffer;
}
} // namespace

TEST(GainRamp, glidesToANewTargetInRampTimeWithoutSteps)
{
    GainRamp ramp { 0.1 };
    ramp.prepare(48000.0);
    EXPECT_EQ(ramp.getNumSteps(), 4800);

    // Longer than the 4800 steps (0.1 s * 48000), so the end shows that the gain then holds.
    auto buffer = ones(2, 6000);
    ramp.process(buffer, 1.0f);

    const auto* x = buffer.getReadPointer(0);
    EXPECT_FLOAT_EQ(x[0], 1.0f / 4800.0f); // the first sample already moves one step
    // Index 2399 is the 2400th step, halfway: 2400 / 4800 = 0.5.
    EXPECT_NEAR(x[2399], 0.5f, 1.0e-4f);
    EXPECT_FLOAT_EQ(x[4799], 1.0f);

    // Linear: every step equal, no jump anywhere. The float steps accumulate a rounding error
    // (a few 1e-5) that the last step, which lands on the target, takes up: within half a step.
    for (int i = 1; i < 4800; ++i)
        ASSERT_NEAR(x[i] - x[i - 1], 1.0f / 4800.0f, 0.5f / 4800.0f) << i;
    for (int i = 4800; i < 6000; ++i)
        ASSERT_EQ(x[i], 1.0f) << i;
    for (int i = 0; i < 6000; ++i)
        ASSERT_EQ(buffer.getSample(1, i), x[i]);

    EXPECT_FALSE(ramp.isGliding());
}

TEST(GainRamp, glideCarriesOverBlockBoundaries)
{
    GainRamp ramp { 0.1 };
    ramp.prepare(48000.0);

    std::vector<float> out;
    for (int b = 0; b < 12; ++b)
    {
        auto block = ones(1, 512);
        // The same target is given again for each block and must not start the glide anew. 12 *
        // 512 = 6144 samples take it over nine block boundaries and past its end in the tenth
        // block.
        ramp.process(block, 0.8f);
        out.insert(out.end(), block.getReadPointer(0), block.getReadPointer(0) + 512);
    }

    for (size_t i = 1; i < 4800; ++i)
        ASSERT_NEAR(out[i] - out[i - 1], 0.8f / 4800.0f, 0.4f / 4800.0f) << i;
    EXPECT_FLOAT_EQ(out[4799], 0.8f);
    EXPECT_FLOAT_EQ(out.back(), 0.8f);
}

TEST(GainRamp, targetWithinToleranceStartsNoGlide)
{
    GainRamp ramp { 0.1 };
    ramp.prepare(48000.0);
    ramp.setTarget(0.5f);
    ramp.snapToTarget();

    // The next float above 0.5 is too close to be worth a glide; 0.5001 is not.
    ramp.setTarget(std::nextafter(0.5f, 1.0f));
    EXPECT_FALSE(ramp.isGliding());
    ramp.setTarget(0.5001f);
    EXPECT_TRUE(ramp.isGliding());
}

TEST(GainRamp, unityLeavesTheBufferAloneAndZeroClearsIt)
{
    GainRamp ramp;
    ramp.prepare(48000.0);
    ramp.setTarget(1.0f);
    ramp.snapToTarget();

    juce::AudioBuffer<float> buffer(2, 64);
    // Nearly every sample differs from its neighbours, so a change in value or place would show.
    for (int i = 0; i < 64; ++i)
        buffer.setSample(0, i, (float) i), buffer.setSample(1, i, -(float) i);

    auto copy = buffer;
    ramp.process(buffer, 1.0f);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(buffer.getSample(0, i), copy.getSample(0, i));

    GainRamp silent; // never prepared: no steps, so it jumps
    silent.process(buffer, 0.0f);
    EXPECT_EQ(buffer.getMagnitude(0, 64), 0.0f);
}

TEST(GainRamp, withoutStepsEveryTargetIsAJump)
{
    GainRamp unprepared;
    auto buffer = ones(1, 16);
    unprepared.process(buffer, 0.25f);
    EXPECT_EQ(buffer.getSample(0, 0), 0.25f);

    GainRamp lowRate;
    // 0.1 s at this rate is 0.0005 of a sample, which gives zero steps.
    lowRate.prepare(0.005);
    EXPECT_EQ(lowRate.getNumSteps(), 0);
    lowRate.setTarget(0.7f);
    EXPECT_FALSE(lowRate.isGliding());
    EXPECT_EQ(lowRate.getCurrentValue(), 0.7f);
}

TEST(GainRamp, segmentOutsideTheBufferChangesNothingButStillSteps)
{
    GainRamp ramp;
    ramp.prepare(48000.0);
    ramp.setTarget(1.0f);

    auto buffer = ones(1, 16);
    // A segment is a start and a length, and takes one step as a whole, whatever its length.
    // Samples 10 to 19 do not fit into 16, so the buffer stays as it is.
    ramp.processSegment(buffer, 10, 10);
    // Start plus length does not fit into an int here, so the range check must not depend on that
    // sum.
    ramp.processSegment(buffer, std::numeric_limits<int>::max(), 10);
    EXPECT_EQ(buffer.getMagnitude(0, 16), 1.0f);
    EXPECT_NEAR(ramp.getCurrentValue(), 2.0f / 4800.0f, 1.0e-7f);

    // The third step, 3 / 4800, applied to samples 4 and 5 alone.
    ramp.processSegment(buffer, 4, 2);
    EXPECT_NEAR(buffer.getSample(0, 4), 3.0f / 4800.0f, 1.0e-7f);
    EXPECT_EQ(buffer.getSample(0, 6), 1.0f);
}

struct PanCase
{
    // From 0, all left, to 1, all right. The gains are cos and sin of position * pi / 2, so their
    // squares add up to 1: at 0.5 both are 0.7071.
    float position;
    float left;
    float right;
};

void PrintTo(const PanCase& c, std::ostream* os) { *os << "pan " << c.position; }

class EqualPowerPan : public ::testing::TestWithParam<PanCase>
{
};

TEST_P(EqualPowerPan, scalesLeftByCosineAndRightBySine)
{
    const auto& c = GetParam();
    // Not prepared, so the position is taken at once and any sample, here 17, shows the final
    // gains.
    GainRamp pan { 0.05 };
    pan.setTarget(c.position);

    auto buffer = ones(3, 32);
    applyEqualPowerPan(buffer, pan);

    EXPECT_NEAR(buffer.getSample(0, 17), c.left, 1.0e-7f);
    EXPECT_NEAR(buffer.getSample(1, 17), c.right, 1.0e-7f);
    EXPECT_EQ(buffer.getSample(2, 17), 1.0f) << "channels past the second are untouched";
}

INSTANTIATE_TEST_SUITE_P(GainRamp,
                         EqualPowerPan,
                         ::testing::Values(PanCase { 0.5f, 0.70710677f, 0.70710677f },
                                           PanCase { 0.0f, 1.0f, 0.0f },
                                           PanCase { 1.0f, 0.0f, 1.0f }));

TEST(EqualPowerPan, monoBufferIsUnchangedButThePanStillMoves)
{
    GainRamp pan { 0.05 };
    pan.prepare(48000.0);
    pan.setTarget(1.0f);

    auto mono = ones(1, 100);
    applyEqualPowerPan(mono, pan);
    EXPECT_EQ(mono.findMinMax(0, 0, 100), juce::Range<float>(1.0f, 1.0f));
    // The ramp advances by the buffer's length even when nothing is panned: 100 of 0.05 * 48000 =
    // 2400 steps.
    EXPECT_NEAR(pan.getCurrentValue(), 100.0f / 2400.0f, 1.0e-6f);
}

TEST(EqualPowerPan, everyGlidingSampleGetsItsOwnPosition)
{
    GainRamp pan { 0.05 };
    pan.prepare(48000.0); // 2400 steps
    pan.setTarget(0.5f);
    pan.snapToTarget();
    pan.setTarget(1.0f);

    auto buffer = ones(2, 3000);
    applyEqualPowerPan(buffer, pan);

    for (int i : { 0, 1, 1000, 2399 })
    {
        // Sample i has already taken i + 1 steps: at i = 1000 the position is 0.5 + 0.5 * 1001 /
        // 2400 = 0.7085.
        const auto p = 0.5f + 0.5f * (float) (i + 1) / 2400.0f;
        // Tolerance: the accumulated float steps of the glide.
        EXPECT_NEAR(buffer.getSample(0, i), std::cos(p * 1.5707964f), 5.0e-5f) << i;
        EXPECT_NEAR(buffer.getSample(1, i), std::sin(p * 1.5707964f), 5.0e-5f) << i;
    }
    EXPECT_NEAR(buffer.getSample(1, 2999), 1.0f, 1.0e-7f);
}
