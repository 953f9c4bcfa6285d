#pragma once

#include "engine/sequencer/modifiers/Base.h"
#include "engine/sequencer/modifiers/MusicalTime.h"

#include <memory>

namespace Kesh::Sequencer::Modifiers
{
// A fixed list of notes in beats over a length in bars (the MIDI-file player's content). Copies
// share the play head, so the editor follows whichever copy plays.
class NoteList : public Cloneable<Base, NoteList>
{
public:
    NoteList();

    // Replaces the events of `out` by the notes cut to the bars, sets its length to the bars'
    // length and adds one play-head entry over it.
    void process(NoteEvents& out) override;
    // "Time" → the bars, "Events" → the list of "Event".
    void reflect(Reflector& reflector) override;

    MusicalTime time;
    TimedEvents<NoteEvent> notes;
    std::shared_ptr<PlayHead> playHead;
};
} // namespace Kesh::Sequencer::Modifiers
