/*
 * Compares the engine's slot with the last one seen on each timer tick. Switches between two ticks
 * merge: going from 2 to 3 and back to 2 gives no callback.
 */
#include "editor/arp/CurrentSlotListener.h"

#include "engine/product/patterns/LivePatterns.h"
#include "framework/events/SharedTimer.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
CurrentSlotListener::CurrentSlotListener(Audio::Plugins::VelorinArp::LivePatterns& patternsToUse,
                                         const CallbackFunc& onChangeToUse, bool callNow)
    : patterns(patternsToUse), onChange(onChangeToUse), lastSeen(readCurrent(patternsToUse)),
      tick(Events::SharedTimer::getInstance(), [this] { check(); })
{
    if (callNow)
        onChange();
}

int CurrentSlotListener::readCurrent(const Audio::Plugins::VelorinArp::LivePatterns& patterns)
{
    const auto& live = patterns.live.slots.live;
    // Without a live record the slot counts as 0.
    return live != nullptr ? live->current.load() : 0;
}

void CurrentSlotListener::check()
{
    const auto current = read();
    if (current == lastSeen)
        return;
    // Stored before the callback, so getLastSeen already gives the new slot inside it.
    lastSeen = current;
    onChange();
}
} // namespace Kesh::GUI::Plugins::VelorinArp
