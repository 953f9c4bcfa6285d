#pragma once

#include <array>
#include <cstddef>

namespace Kesh::Audio::AnalogDelay
{
// The state-variable filter (topology-preserving transform) inside the delay loop, one state per
// channel set (two sets). The cutoff is kept below 0.45 of the sample rate before the coefficient is
// computed, so no cutoff or rate makes the loop blow up or produce Inf or NaN.
//
// prepare on the message thread or in prepareToPlay; everything else on the audio thread, no
// allocation.
class DelayFilter
{
public:
    enum Type
    {
        lowpass = 0,
        bandpass = 1,
        highpass = 2
    };

    DelayFilter() noexcept;

    // Stores the rate, clears the state and recomputes the coefficients.
    void prepare(double newSampleRate) noexcept;

    // Stores cutoff and Q and recomputes the coefficients; the state is kept.
    void setParameters(float newCutoff, float newQ) noexcept;

    void reset() noexcept;

    float processSample(int set, float x) noexcept
    {
        if (stages == 0)
            return x;

        auto& s = state[(std::size_t) (set & 1)];
        const auto hp = h * (x - (R2 + g) * s.s1 - s.s2);
        const auto bp = g * hp + s.s1;
        const auto lp = g * bp + s.s2;
        s.s1 = g * hp + bp;
        s.s2 = g * bp + lp;

        switch (type)
        {
            case lowpass: return lp;
            case bandpass: return bp;
            case highpass: return hp;
            default: return x;
        }
    }

    float getCutoff() const noexcept { return cutoff; }
    float getQ() const noexcept { return Q; }
    double getSampleRate() const noexcept { return sampleRate; }

    // The highest cutoff used, as a fraction of the sample rate.
    static constexpr double maximumCutoffRatio = 0.45;
    // Below this Q the damping term grows without bound.
    static constexpr float minimumQ = 0.01f;

    double sampleRate = 44100.0;
    float g = 0.0f;
    float h = 1.0f;
    float R2 = 1.0f;
    int stages = 1;
    int type = lowpass;
    float cutoff = 300.0f;
    float Q = 1.0f;

    struct ChannelState
    {
        float s1 = 0.0f;
        float s2 = 0.0f;
    };

    std::array<ChannelState, 2> state {};

private:
    void updateCoefficients() noexcept;
};
} // namespace Kesh::Audio::AnalogDelay
