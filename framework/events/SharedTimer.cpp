/*
 * Drives the shared tick: the JUCE timer calls the broadcaster, which runs the callbacks of the
 * listeners that the constructor here attached to it.
 */
#include "framework/events/SharedTimer.h"

#include "framework/singleton/Singleton.h"

namespace Kesh::Events
{
Listener::Listener(SharedTimer& timer, const CallbackFunc& callbackToUse, bool callNow)
    : callback(callbackToUse)
{
    timer.broadcaster.add(*this);

    // The caller's function is run directly, without waiting for a tick.
    if (callNow)
        callbackToUse();
}

SharedTimer::SharedTimer()
{
    startTimer(10);
}

SharedTimer::~SharedTimer()
{
    stopTimer();
}

SharedTimer& SharedTimer::getInstance()
{
    return Singleton::getInstance<SharedTimer>();
}

void SharedTimer::timerCallback()
{
    broadcaster.call();
}
} // namespace Kesh::Events
