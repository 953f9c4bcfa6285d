/*
 * Copies the stored notes into the output and cuts only that copy, so notes beyond the bars stay
 * in the list and are played again once the bars are long enough.
 */
#include "engine/sequencer/modifiers/NoteList.h"

#include "framework/reflection/ChildContainerSerializer.h"

namespace Kesh::Sequencer::Modifiers
{
NoteList::NoteList()
{
    makePlayHead(playHead);
}

void NoteList::process(NoteEvents& out)
{
    const auto length = time.getLength();
    out.events = notes;
    out.start = 0.0;
    out.length = length;
    eraseRange(out, { 0.0, length });
    out.playHeads.push_back({ 0.0, length, playHead, true });
}

void NoteList::reflect(Reflector& reflector)
{
    reflector.addChild("Time", time);
    reflector.addChild("Events", ChildContainerSerializer(notes, "Event"));
}
} // namespace Kesh::Sequencer::Modifiers
