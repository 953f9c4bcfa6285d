/*
 * Creates the shared live-switching record and registers it with the garbage collector.
 */
#include "engine/playback/LiveSlots.h"

#include "framework/events/GarbageCollector.h"

namespace Kesh::Sequencer
{
void makeLiveSlots (std::shared_ptr<LiveSlots>& target)
{
    target = std::make_shared<LiveSlots>();
    Events::GarbageCollector::getInstance().add (target);
}
} // namespace Kesh::Sequencer
