/*
 * Turns bars into lengths in beats and keeps loaded values in range. A Duration either asks its
 * MusicalTime for the sum of the bars or uses its fixed number. Loading works from the inside out:
 * each Bar clamps itself, the list then makes sure it is not empty, and `changed` is called last,
 * so that listeners see the repaired bars.
 */
#include "engine/sequencer/modifiers/MusicalTime.h"

#include "framework/reflection/ChildContainerSerializer.h"
#include "framework/reflection/Reflector.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Sequencer::Modifiers
{
namespace
{
int clampLoadedBarValue(int value, int maximum)
{
    // Too small a value becomes 4, not 1: a stored 0/200 loads as 4/128, which is 0.125 beats.
    if (value < 1)
        return Bar {}.num;
    return std::min(value, maximum);
}
} // namespace

double Bar::getLength() const
{
    if (denum == 0)
        return 0.0;
    return static_cast<double>(num) * 4.0 / static_cast<double>(denum);
}

void Bar::reflect(Reflector& reflector)
{
    Reflector::addValue(reflector, "num", num);
    Reflector::addValue(reflector, "denum", denum);

    if (reflector.isLoading())
    {
        num = clampLoadedBarValue(num, maxNum);
        denum = clampLoadedBarValue(denum, maxDenum);
    }
}

MusicalTime::MusicalTime() : bars { Bar {} } {}

double MusicalTime::getLength() const
{
    double length = 0.0;
    for (const auto& bar : bars)
        length += bar.getLength();
    return length;
}

void MusicalTime::reflect(Reflector& reflector)
{
    const bool loaded = reflector.addChild("Bars", ChildContainerSerializer(bars, "Bar"));

    if (reflector.isLoading())
    {
        // When addChild reports that nothing was loaded, the bars stay as they were.
        if (loaded && bars.empty())
            bars.push_back(Bar {});
        changed.call();
    }
}

double Duration::getLength() const
{
    return mode != 0 ? duration : time.getLength();
}

bool Duration::clampLoaded(double& value)
{
    if (! std::isfinite(value))
        return false;
    value = std::clamp(value, 0.0, maxDuration);
    return true;
}

void Duration::reflect(Reflector& reflector)
{
    reflector.addChild("Time", time);

    // Read into a copy, so that a stored value that is not finite leaves the current length
    // untouched.
    auto stored = duration;
    Reflector::addValue(reflector, "duration", stored);
    if (! reflector.isLoading() || clampLoaded(stored))
        duration = stored;

    Reflector::addValue(reflector, "mode", mode);
}
} // namespace Kesh::Sequencer::Modifiers
