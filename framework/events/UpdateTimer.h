#pragma once

#include "framework/core/Atomic.h"
#include "framework/events/TimerCallback.h"

namespace Kesh::Events
{
// A change counter that any thread bumps and that its own timer checks on the message thread: the
// callback runs at most once per check, when the counter moved since the last one.
class UpdateTimer
{
public:
    UpdateTimer(const CallbackFunc& callbackToUse, int timesPerSecond, bool callNow = false);

    // Any thread, lock- and allocation-free.
    void trigger() { counter.fetch_add(1); }

    Kesh::Atomic<int> counter {0};

private:
    void check();

    int lastCount = 0;
    CallbackFunc callback;
    TimerCallback timer;
};
} // namespace Kesh::Events
