#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/events/Broadcaster.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
class LivePatterns;
}

namespace Kesh::GUI::Plugins::VelorinArp
{
// Follows the slot the engine plays: polls the live-switching record's current slot on the shared
// 10 ms tick and calls back once per tick on which it differs from the last one seen. The record is
// read through the patterns on every tick, never cached. Message thread only.
class CurrentSlotListener
{
public:
    // Remembers the current slot; with callNow also calls back once at once.
    CurrentSlotListener(Audio::Plugins::VelorinArp::LivePatterns& patterns, const CallbackFunc& onChange,
                        bool callNow = false);

    CurrentSlotListener(const CurrentSlotListener&) = delete;
    CurrentSlotListener& operator=(const CurrentSlotListener&) = delete;

    // The engine's current slot now.
    int read() const { return readCurrent(patterns); }
    static int readCurrent(const Audio::Plugins::VelorinArp::LivePatterns& patterns);
    // The slot last seen (what the last callback saw).
    int getLastSeen() const { return lastSeen; }

private:
    void check();

    Audio::Plugins::VelorinArp::LivePatterns& patterns;
    CallbackFunc onChange;
    int lastSeen = 0;
    // Declared last: unregistered before what it reads goes.
    Events::Listener tick;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
