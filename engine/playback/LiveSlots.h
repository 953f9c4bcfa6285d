#pragma once

#include "engine/midi/MessageQueue.h"

#include <atomic>
#include <memory>

namespace Kesh::Sequencer
{
// The live-switching record shared by the State, every compiled set of playback slots and the
// editor. Every switching field is one atomic, used one operation at a time; nothing is locked.
struct LiveSlots
{
    // A slot waiting for the next quantised boundary while the transport runs; -1 when none.
    // Audio thread (pattern renderer).
    std::atomic<int> queued { -1 };
    // The slot that plays now. Audio thread writes; the editor polls it.
    std::atomic<int> current { 0 };
    // Live switching on: written when the State is loaded, read by the renderer.
    std::atomic<bool> enable { true };
    // The switch quantisation in beats: written every block from "Quantize" and on load.
    std::atomic<double> quantize { 4.0 };

    // Messages for the renderer to emit at the start of its next stretch. Nothing posts here today;
    // the renderer only drains it.
    Midi::MessageQueue queue;
};

// Message thread: puts a new record into `target` (releasing what it held) and hands a second
// reference to the garbage collector, so the record is freed on the message thread even after the
// audio thread dropped the last other reference.
void makeLiveSlots (std::shared_ptr<LiveSlots>& target);
} // namespace Kesh::Sequencer
