/*
 * Renders the clip into a buffer of its own, so that cutting and shifting do not touch what `out`
 * already holds. The cut comes first, while times still count from the clip's own start.
 */
#include "engine/sequencer/modifiers/TimedClip.h"

namespace Kesh::Sequencer::Modifiers
{
void TimedClip::process(NoteEvents& out)
{
    NoteEvents placed;
    clip.process(placed);
    eraseRange(placed, { 0.0, time.length });
    shiftEvents(placed, time.start);
    appendEvents(out, placed);
}

void TimedClip::reflect(Reflector& reflector)
{
    reflector.addChild("Time", time);
    reflectNamed(reflector, "Clip", clip);
}
} // namespace Kesh::Sequencer::Modifiers
