/*
 * Advances a phase in radians by a fixed step per sample; the step must be recomputed with
 * setFrequency after a sample rate change.
 */
#include "audio/synth/SineOscillator.h"

#include <cmath>

namespace Kesh::Audio
{
namespace
{
constexpr double twoPi = 6.283185307179586;
}

void SineOscillator::setFrequency(double frequency) noexcept
{
    increment = (float) (frequency * twoPi / (double) sampleRate);
}

float SineOscillator::getNextSample() noexcept
{
    auto value = std::sin(phase);
    // Wrapping keeps the phase small, so float precision does not degrade on long notes.
    phase = std::fmod(phase + increment, (float) twoPi);

    if (square)
        value = value > 0.0f ? 1.0f : -1.0f;

    return value;
}
} // namespace Kesh::Audio
