/*
 * Creates play heads and registers each with the garbage collector as a second owner.
 */
#include "engine/sequencer/PlayHead.h"

#include "framework/events/GarbageCollector.h"

namespace Kesh::Sequencer
{
void makePlayHead(std::shared_ptr<PlayHead>& target)
{
    target = std::make_shared<PlayHead>();
    Events::GarbageCollector::getInstance().add(target);
}
} // namespace Kesh::Sequencer
