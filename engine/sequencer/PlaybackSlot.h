#pragma once

#include "engine/sequencer/NoteEvents.h"
#include "engine/sequencer/Swing.h"
#include "engine/sequencer/modifiers/Clip.h"

namespace Kesh::Sequencer
{
// One compiled pattern slot. The clip's child is normally a ModRef to the pattern's step-pulse
// sequencer; `notes` and `loopLength` are rebuilt by compilation and never saved.
//
// Copying clones the clip's child; moving takes over the note vectors and the child. Compiled on
// the message thread; once published, the audio thread reads its own copy (notes, flags, loop
// length) and writes only the play heads.
struct PlaybackSlot
{
    NoteEvents notes;
    Modifiers::Clip clip;
    bool playing = true;
    bool looping = true;
    // Beats.
    double loopLength = 4.0;

    // "Clip" → {"name", then the clip's keys}, "playing", "looping".
    void reflect(Reflector& reflector);
};
} // namespace Kesh::Sequencer

namespace Kesh::Sequencer::Modifiers
{
// Compiles a slot: runs its clip into a fresh list, warps every time by the swing and stores the
// result with its length as the loop length. A slot that is not playing only loses its notes (its
// lengths stay). Message thread.
void applySwing(PlaybackSlot& slot, const SwingSettings& swing);
} // namespace Kesh::Sequencer::Modifiers
