#pragma once

#include "engine/sequencer/NoteEvent.h"

namespace Kesh::Sequencer::Testing
{
// A note or pulse over {start, length}, enabled unless said otherwise.
inline TimedEvent<NoteEvent> timedNote(double start, double length, int noteNum = 60, bool enabled = true)
{
    TimedEvent<NoteEvent> e;
    e.time = { start, length };
    e.event.noteNum = noteNum;
    e.enabled = enabled;
    return e;
}
} // namespace Kesh::Sequencer::Testing
