#pragma once

#include "audio/dsp/GainRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

namespace Kesh::Audio::Filters
{
// A stereo delay line with a fractional read position and a feedback path; delay time (in samples)
// and feedback gain glide over 0.1 s. Subclasses put a filter into the loop and process. The line
// and positions exist for two channel sets: channel c uses set c mod 2.
//
// prepare runs in prepareToPlay (audio stopped) and allocates the line; setters, reset and
// process run on the audio thread and allocate nothing.
class FeedbackDelay
{
public:
    static constexpr int lineLength = 1000000;

    FeedbackDelay() noexcept;
    virtual ~FeedbackDelay() = default;

    // Clears the line, the feedback and the positions and ends both glides.
    virtual void reset();

    // Processes the buffer in place; afterwards it holds the delayed (wet) signal only.
    virtual void process(juce::AudioBuffer<float>& buffer) = 0;

    virtual void prepare(const juce::dsp::ProcessSpec& spec) {}

    // Targets of the glides: the delay in samples and the feedback gain.
    void setDelayTime(float samples) noexcept { delayTime.setTarget(samples); }
    void setFeedbackGain(float gain) noexcept { feedbackGain.setTarget(gain); }

    float getSampleRate() const noexcept { return sampleRate; }
    const GainRamp& getDelayTime() const noexcept { return delayTime; }
    const GainRamp& getFeedbackGain() const noexcept { return feedbackGain; }
    float getReadOffset() const noexcept { return offset; }

protected:
    // The line's part of preparing: sizes and clears the line, sets the glide lengths, resets.
    void prepareLine(const juce::dsp::ProcessSpec& spec);

    // Samples since the last boundary form one segment while a glide runs, else the rest of the
    // buffer does. segment(start, length, delay, gain) is called once per segment.
    template <typename Segment>
    void forEachSegment(int numSamples, Segment&& segment)
    {
        int start = 0;

        while (start < numSamples && (delayTime.isGliding() || feedbackGain.isGliding()))
        {
            const auto d = delayTime.getNextValue();
            const auto fb = feedbackGain.getNextValue();
            segment(start, 1, d, fb);
            ++start;
        }

        if (start < numSamples)
        {
            const auto d = delayTime.getNextValue();
            const auto fb = feedbackGain.getNextValue();
            segment(start, numSamples - start, d, fb);
        }
    }

    // Puts the read offset at D samples (clamped to the line); a negative D keeps the last one.
    void setReadOffset(float delaySamples) noexcept
    {
        if (delaySamples >= 0.0f)
        {
            offset = std::min((float) (lineLength - 2), delaySamples);
            wholeOffset = (int) std::floor(offset);
            fraction = offset - (float) wholeOffset;
        }
    }

    float sampleRate = 0.0f;
    std::array<float, 2> feedback {};
    GainRamp delayTime { 0.1 };
    GainRamp feedbackGain { 0.1 };

    double lineRate = 44100.0;
    juce::AudioBuffer<float> line;
    std::array<int, 2> writePosition {};
    std::array<int, 2> readPosition {};
    float offset = 0.0f;
    int wholeOffset = 0;
    float fraction = 0.0f;
};
} // namespace Kesh::Audio::Filters
