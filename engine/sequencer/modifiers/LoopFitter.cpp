/*
 * Lets the container fill the output first, then adds this node's play head over the loop length
 * and sorts last, so the sort covers whatever the container added.
 */
#include "engine/sequencer/modifiers/LoopFitter.h"

namespace Kesh::Sequencer::Modifiers
{
LoopFitter::LoopFitter()
{
    makePlayHead(playHead);
}

void LoopFitter::process(NoteEvents& out)
{
    events.process(out);
    out.playHeads.push_back({ 0.0, events.loopTime.getLength(), playHead, true });
    sortEvents(out);
}

void LoopFitter::reflect(Reflector& reflector)
{
    reflectNamed(reflector, "Events", events);
}
} // namespace Kesh::Sequencer::Modifiers
