#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Kesh::Sequencer
{
// Where the play position stands relative to the span of the play-head entry that refers to a
// play head.
enum NoteState : std::int32_t
{
    insideSpan = 0,
    outsideSpan = 1
};

// A play position that the audio thread writes while it plays and the editor polls. The two fields
// are independent atomics: no reader may assume they were written together.
struct PlayHead
{
    std::atomic<NoteState> state { outsideSpan };
    // How far the play position has come through the tracked span, 0 at its start, 1 at its end.
    std::atomic<double> position { 0.0 };
};

// Creates a new play head in `target` (dropping what it held) and hands a second reference to the
// garbage collector, so that the play head is freed on the message thread even when the audio
// thread drops the last other reference. Every node that owns a play head creates it with this.
// Message thread.
void makePlayHead(std::shared_ptr<PlayHead>& target);
} // namespace Kesh::Sequencer
