#pragma once

namespace Kesh::Audio
{
// The test tone: a sine, or the square made from its sign. Audio thread; no allocation.
struct SineOscillator
{
    explicit SineOscillator(bool squareToUse = false) noexcept : square(squareToUse) {}

    // frequency in Hz at the oscillator's sample rate; the phase carries on.
    void setFrequency(double frequency) noexcept;

    float getNextSample() noexcept;
    float getGain() const noexcept { return square ? 0.1f : 0.2f; }

    float phase = 0.0f;
    float increment = 0.0f;
    float sampleRate = 44100.0f;
    bool square = false;
};
} // namespace Kesh::Audio
