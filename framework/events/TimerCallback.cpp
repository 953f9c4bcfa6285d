/*
 * Runs a stored function from a JUCE timer, which the destructor stops before the function is
 * destroyed.
 */
#include "framework/events/TimerCallback.h"

namespace Kesh::Events
{
TimerCallback::TimerCallback(int timesPerSecond, const CallbackFunc& funcToUse, bool callNow)
    : func(funcToUse)
{
    if (callNow)
        func();

    // The clamp also prevents a division by zero.
    startTimer(1000 / juce::jmax(1, timesPerSecond));
}

TimerCallback::~TimerCallback()
{
    stopTimer();
}

void TimerCallback::timerCallback()
{
    func();
}
} // namespace Kesh::Events
