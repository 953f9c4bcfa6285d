#pragma once

#include "framework/core/CallbackFunc.h"

#include <juce_events/juce_events.h>

namespace Kesh::Events
{
// A timer of its own rate running a callback on the message thread. The interval is
// 1000 / timesPerSecond ms in whole milliseconds (30 gives 33 ms); rates below 1 count as 1.
class TimerCallback : public juce::Timer
{
public:
    TimerCallback(int timesPerSecond, const CallbackFunc& funcToUse, bool callNow = false);
    ~TimerCallback() override;

    void timerCallback() override;

    CallbackFunc func;
};
} // namespace Kesh::Events
