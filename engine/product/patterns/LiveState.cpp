/*
 * Seeds the slot list with one default entry, so it does not start empty.
 */
#include "engine/product/patterns/LiveState.h"

namespace Kesh::Sequencer
{
LiveState::LiveState()
{
    slots.slots.emplace_back();
}
} // namespace Kesh::Sequencer
