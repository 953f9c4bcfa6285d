/*
 * Saves and loads a playback slot and compiles its clip, with swing applied, into the slot's note
 * list.
 */
#include "engine/sequencer/PlaybackSlot.h"

namespace Kesh::Sequencer
{
void PlaybackSlot::reflect(Reflector& reflector)
{
    Modifiers::reflectNamed(reflector, "Clip", clip);
    Reflector::addValue(reflector, "playing", playing);
    Reflector::addValue(reflector, "looping", looping);
}
} // namespace Kesh::Sequencer

namespace Kesh::Sequencer::Modifiers
{
void applySwing(PlaybackSlot& slot, const SwingSettings& swing)
{
    if (! slot.playing)
    {
        slot.notes.events.clear();
        slot.notes.playHeads.clear();
        slot.notes.markers.clear();
        return;
    }

    // A separate empty list is needed because `process` extends its argument; the previous
    // compile's notes would otherwise be mixed in.
    NoteEvents compiled;
    slot.clip.process(compiled);
    applySwingWarp(compiled, swing);
    slot.loopLength = compiled.length;
    slot.notes = std::move(compiled);
}
} // namespace Kesh::Sequencer::Modifiers
