#pragma once

#include "framework/core/Atomic.h"
#include "framework/events/SharedTimer.h"

namespace Kesh::Events
{
// Watches an atomic integer on the shared tick. It starts from 0, not from the current value, so a
// source that is already non-zero is reported on the first tick.
class AtomicFlagListener
{
public:
    AtomicFlagListener(const Kesh::Atomic<int>& sourceToWatch, const CallbackFunc& callbackToUse);

private:
    void check();

    const Kesh::Atomic<int>& source;
    int lastValue = 0;
    CallbackFunc callback;
    Listener timer;
};
} // namespace Kesh::Events
