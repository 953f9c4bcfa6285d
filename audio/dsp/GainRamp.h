#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Kesh::Audio
{
// A value that glides linearly to each new target over a fixed time. Applied as a gain it splits a
// buffer into one-sample pieces only while it glides, so the rest of the buffer costs one vector
// multiply per channel. The same record smooths pan positions and the delay's time and feedback.
//
// Audio thread only (prepare excepted, which runs while audio is stopped); nothing here locks or
// allocates.
class GainRamp
{
public:
    explicit GainRamp(double rampSeconds = 0.1) noexcept;

    // Stores the rate and, for a usable rate (above 0.01), sets the glide length to
    // floor(rampSeconds * rate) steps and ends any glide at the current target.
    void prepare(double sampleRate) noexcept;

    // A target within float tolerance of the current target is ignored; without steps the value
    // jumps to the target.
    void setTarget(float newTarget) noexcept;

    // Ends any glide: the value becomes the target.
    void snapToTarget() noexcept { value.setCurrentAndTargetValue(value.getTargetValue()); }

    // One step of the glide (or the target once the glide has ended).
    float getNextValue() noexcept { return value.getNextValue(); }

    bool isGliding() const noexcept { return value.isSmoothing(); }
    float getCurrentValue() const noexcept { return value.getCurrentValue(); }
    float getTargetValue() const noexcept { return value.getTargetValue(); }
    int getNumSteps() const noexcept { return numSteps; }
    double getSampleRate() const noexcept { return sampleRate; }
    double getRampSeconds() const noexcept { return rampSeconds; }

    // Sets the target and applies the gliding gain to every channel of the whole buffer.
    void process(juce::AudioBuffer<float>& buffer, float targetGain) noexcept;

    // Applies the next value as a gain to samples [start, start + length) of every channel.
    void processSegment(juce::AudioBuffer<float>& buffer, int start, int length) noexcept;

    // Calls apply(start, length, value) over n samples: one sample per call while the value glides,
    // then the rest in one call. Every call consumes one step.
    template <typename Apply>
    void forEachSegment(int numSamples, Apply&& apply)
    {
        int start = 0;

        while (start < numSamples && isGliding())
        {
            apply(start, 1, getNextValue());
            ++start;
        }

        if (start < numSamples)
            apply(start, numSamples - start, getNextValue());
    }

    // Gain as the framework applies it: unity leaves the samples alone, zero clears them.
    static void applyGain(juce::AudioBuffer<float>& buffer, int start, int length, float gain) noexcept;

private:
    double sampleRate = 0.0;
    double rampSeconds;
    int numSteps = 0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> value;
};

// What a segment operation works on: the owner's buffer and the smoothed value it takes its values
// from.
struct SegmentContext
{
    juce::AudioBuffer<float>& buffer;
    GainRamp& value;
};

// The gains of an equal-power pan at position p: cos(p * pi/2) for channel 0, sin(p * pi/2) for 1.
struct EqualPowerGains
{
    float left, right;
};
EqualPowerGains equalPowerGains(float position) noexcept;

// Equal-power pan of the piece [lastIndex, upTo) with the pan value's next step p: channel 0 is
// scaled by cos(p * pi/2), channel 1 by sin(p * pi/2); further channels are untouched and a mono
// buffer is left as it is (the value still advances). lastIndex becomes upTo. Nothing happens when
// upTo equals lastIndex. Audio thread; no allocation.
void applyEqualPowerPan(int& lastIndex, int upTo, SegmentContext context) noexcept;

// Pans a whole buffer, sample by sample while the pan position glides and in one piece after.
void applyEqualPowerPan(juce::AudioBuffer<float>& buffer, GainRamp& pan) noexcept;
} // namespace Kesh::Audio
