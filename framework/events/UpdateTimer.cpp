/*
 * Turns counter bumps into callbacks by comparing against the last count seen: three triggers
 * between checks move it from 0 to 3 and give one callback.
 */
#include "framework/events/UpdateTimer.h"

namespace Kesh::Events
{
UpdateTimer::UpdateTimer(const CallbackFunc& callbackToUse, int timesPerSecond, bool callNow)
    : callback(callbackToUse), timer(timesPerSecond, [this] { check(); }, callNow)
{
}

void UpdateTimer::check()
{
    const auto current = counter.load();
    if (current == lastCount)
        return;

    lastCount = current;
    callback();
}
} // namespace Kesh::Events
