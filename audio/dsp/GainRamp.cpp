/*
 * Smooths a value towards its target and applies it to audio as a gain or an equal-power pan.
 * prepare sets the glide length, setTarget starts a glide, and each segment then takes one step of
 * the value. Segments are one sample long during a glide, so a step there equals a sample.
 */
#include "audio/dsp/GainRamp.h"

#include "audio/dsp/FloatTolerance.h"

#include <cmath>

namespace Kesh::Audio
{
GainRamp::GainRamp(double rampSecondsToUse) noexcept : rampSeconds(rampSecondsToUse)
{
    value.setCurrentAndTargetValue(0.0f);
    value.reset(0);
}

void GainRamp::prepare(double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    if (newSampleRate > 0.01)
    {
        // 0.1 s at 48 kHz gives 4800 steps.
        numSteps = (int) std::floor(rampSeconds * newSampleRate);
        value.reset(numSteps);
    }
}

void GainRamp::setTarget(float newTarget) noexcept
{
    // A real change restarts the full step count from the current value, so repeating the same
    // target each block must not get past here.
    if (isWithinTolerance(newTarget, value.getTargetValue()))
        return;

    if (numSteps < 1)
        value.setCurrentAndTargetValue(newTarget);
    else
        value.setTargetValue(newTarget);
}

void GainRamp::process(juce::AudioBuffer<float>& buffer, float targetGain) noexcept
{
    setTarget(targetGain);
    forEachSegment(buffer.getNumSamples(),
                   [&buffer](int start, int length, float gain) { applyGain(buffer, start, length, gain); });
}

void GainRamp::processSegment(juce::AudioBuffer<float>& buffer, int start, int length) noexcept
{
    // A range that runs past the buffer (or overflows) is treated as empty, but still takes its step.
    const auto gain = getNextValue();

    // Comparing with size minus length avoids the sum start + length, which could overflow.
    if (start < 0 || length <= 0 || start > buffer.getNumSamples() - length)
        return;

    applyGain(buffer, start, length, gain);
}

void GainRamp::applyGain(juce::AudioBuffer<float>& buffer, int start, int length, float gain) noexcept
{
    // Leaving a cleared buffer alone also keeps its cleared flag, which getWritePointer would
    // drop.
    if (length <= 0 || buffer.hasBeenCleared() || isWithinTolerance(gain, 1.0f))
        return;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer(channel, start);

        if (isWithinTolerance(gain, 0.0f))
            juce::FloatVectorOperations::clear(samples, length);
        else
            juce::FloatVectorOperations::multiply(samples, gain, length);
    }
}

EqualPowerGains equalPowerGains(float position) noexcept
{
    constexpr float halfPi = 1.5707964f;
    // Position 0.5 gives about 0.707 on both sides; the squares of the gains add up to 1 at every
    // position.
    return { std::cos(position * halfPi), std::sin(position * halfPi) };
}

void applyEqualPowerPan(int& lastIndex, int upTo, SegmentContext context) noexcept
{
    if (upTo == lastIndex)
        return;

    const auto start = lastIndex;
    // An upTo below lastIndex gives length 0: no audio changes, but a step is taken and lastIndex
    // moves back.
    const auto length = std::max(upTo, lastIndex) - lastIndex;
    const auto position = context.value.getNextValue();
    lastIndex = upTo;

    auto& buffer = context.buffer;

    if (buffer.getNumChannels() < 2 || start < 0 || length <= 0 || start > buffer.getNumSamples() - length)
        return;

    const auto gains = equalPowerGains(position);
    juce::FloatVectorOperations::multiply(buffer.getWritePointer(0, start), gains.left, length);
    juce::FloatVectorOperations::multiply(buffer.getWritePointer(1, start), gains.right, length);
}

void applyEqualPowerPan(juce::AudioBuffer<float>& buffer, GainRamp& pan) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    int lastIndex = 0;

    // With 3 steps left and 64 samples, three single-sample pieces are followed by one of 61. If
    // the glide fills the buffer, the last call finds upTo equal to lastIndex and takes no step.
    for (int i = 0; i < numSamples && pan.isGliding(); ++i)
        applyEqualPowerPan(lastIndex, i + 1, { buffer, pan });

    applyEqualPowerPan(lastIndex, numSamples, { buffer, pan });
}
} // namespace Kesh::Audio
