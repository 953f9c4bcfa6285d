#include "engine/sequencer/Swing.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Sequencer
{
SwingSettings SwingSettings::fromParameters(float normalisedSwing, float referenceIndex)
{
    double a = normalisedSwing;
    // Written so that NaN also ends at the lower bound.
    if (! (a >= 0.001))
        a = 0.001;
    if (a > 0.999)
        a = 0.999;

    if (a > 0.8)
        a = 0.5 * a + 0.4;
    else if (a < 0.2)
        a = 0.5 * a + 0.1;

    SwingSettings settings;
    settings.amount = a;
    // Nearest integer, halves to even, as everywhere the engine rounds a parameter.
    switch (static_cast<int>(std::nearbyint(referenceIndex)))
    {
        case 0: settings.period = 0.5; break;
        case 2: settings.period = 2.0; break;
        default: settings.period = 1.0; break;
    }
    return settings;
}

namespace
{
struct Warp
{
    double period;
    double exponent;

    double curve(double phase) const
    {
        auto x = std::clamp(phase * (1.0 / period), 0.0, 1.0);
        if (x > 0.0)
            x = std::exp(std::log(x) * exponent);
        return x;
    }

    void apply(double& start, double& length) const
    {
        const auto t = start;
        const auto phase = std::fmod(t, period);
        const auto warpedStart = curve(phase) * period + (t - phase);

        const auto end = t + length;
        const auto endPhase = std::fmod(end, period);
        const auto warpedEnd = curve(endPhase);

        start = warpedStart;
        length = std::max(0.0, end + warpedEnd * period - (endPhase + warpedStart));
    }
};
} // namespace

void applySwingWarp(NoteEvents& events, const SwingSettings& swing)
{
    const auto k = -0.6931471805599453 / std::log(swing.amount);
    // Straight time must come out bit-for-bit unchanged (the MIDI-file player compiles with it),
    // which the arithmetic below would not guarantee, so it is not run at all.
    if (k == 1.0 || swing.amount == 0.5)
        return;

    const Warp warp { swing.period, 1.0 / k };
    for (auto& e : events.events)
        warp.apply(e.time.start, e.time.length);
    for (auto& e : events.playHeads)
        warp.apply(e.start, e.length);
    for (auto& e : events.markers)
        warp.apply(e.start, e.length);
}
} // namespace Kesh::Sequencer
