#pragma once

#include "framework/events/Broadcaster.h"

#include <juce_events/juce_events.h>

namespace Kesh::Events
{
// The process-wide 10 ms tick on the message thread. Every polling watcher listens to its
// broadcaster; writers on other threads only store into what the watchers read.
class SharedTimer : public juce::Timer
{
public:
    SharedTimer();
    ~SharedTimer() override;

    // Any thread. Created, started and registered for shutdown deletion on first use.
    static SharedTimer& getInstance();

    void timerCallback() override;

    Broadcaster broadcaster;
};
} // namespace Kesh::Events
