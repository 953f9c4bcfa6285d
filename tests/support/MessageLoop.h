#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace Kesh::Testing
{
// Runs the message loop of the test's main thread (which is the message thread) for a while.
inline void pumpMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

// Pumps the message loop until the condition holds or the time runs out; returns the condition.
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return condition();
        pumpMessages(2);
    }
    return true;
}
} // namespace Kesh::Testing
