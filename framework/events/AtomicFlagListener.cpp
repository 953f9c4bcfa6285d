#include "framework/events/AtomicFlagListener.h"

namespace Kesh::Events
{
AtomicFlagListener::AtomicFlagListener(const Kesh::Atomic<int>& sourceToWatch, const CallbackFunc& callbackToUse)
    : source(sourceToWatch), callback(callbackToUse), timer(SharedTimer::getInstance(), [this] { check(); })
{
}

void AtomicFlagListener::check()
{
    // Loaded once, so the value compared is the value remembered. A source that goes 0, 1, 0
    // between two ticks goes unnoticed.
    const auto current = source.load();
    if (current == lastValue)
        return;

    lastValue = current;
    callback();
}
} // namespace Kesh::Events
