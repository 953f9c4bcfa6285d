#include "audio/dsp/DelayFilter.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Audio::AnalogDelay
{
DelayFilter::DelayFilter() noexcept
{
    updateCoefficients();
}

void DelayFilter::prepare(double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    reset();
    updateCoefficients();
}

void DelayFilter::setParameters(float newCutoff, float newQ) noexcept
{
    cutoff = newCutoff;
    Q = newQ;
    updateCoefficients();
}

void DelayFilter::reset() noexcept
{
    state = {};
}

void DelayFilter::updateCoefficients() noexcept
{
    // Without a usable rate or setting the last good coefficients stay.
    if (! (sampleRate > 0.0) || ! std::isfinite(cutoff) || ! std::isfinite(Q))
        return;

    // tan() passes infinity at Nyquist and turns negative beyond it: keep well below.
    const auto limitedCutoff = std::clamp(cutoff, 0.0f, (float) (maximumCutoffRatio * sampleRate));
    const auto limitedQ = std::max(Q, minimumQ);

    g = std::tan(3.1415927f * limitedCutoff / (float) sampleRate);
    R2 = 1.0f / limitedQ;
    h = 1.0f / ((R2 + g) * g + 1.0f);
}
} // namespace Kesh::Audio::AnalogDelay
