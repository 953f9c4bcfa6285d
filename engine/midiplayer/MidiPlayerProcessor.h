#pragma once

#include "engine/midiplayer/MidiPlayerState.h"
#include "engine/playback/NotePlayer.h"
#include "framework/events/Broadcaster.h"
#include "framework/rings/FiveSlotRing.h"

namespace Kesh::Sequencer::MidiPlayer
{
// The audio side of the MIDI-file player: receives every slot the state compiles through a ring of
// five slots and owns the note player that plays it. Built and destroyed on the message thread;
// the state must outlive it.
//
// Each ring entry receives what the audio thread reads of the state's slot (notes, play flags and
// loop length) but keeps its own empty clip: the state's clip refers to a note list that a later
// file replaces, and an entry must never hold a reference that can dangle.
class Processor
{
public:
    // Publishes the state's slot, then listens to the state and publishes it once more.
    explicit Processor(State& stateToUse);

    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;

    // Message thread, while no block is processed.
    void prepare(int maxBlockSize, double sampleRate);

    // Audio thread: the newest slot the state published, held until the next call. Wait-free, no
    // allocation, no lock.
    const PlaybackSlot& takeSlot() noexcept;

    // Audio thread (render, restartAt); message thread only for set-up.
    NotePlayer& getNotePlayer() noexcept { return notePlayer; }

    State& getState() noexcept { return state; }

    // Observation for the editor and tests (any thread).
    std::uint64_t getNumPublications() const noexcept { return slots.getNumPublications(); }

private:
    // Message thread: copies the state's slot into the ring's next entry and publishes it.
    void publish();

    State& state;
    Rings::FiveSlotRing<PlaybackSlot> slots;
    Events::Listener stateListener;
    NotePlayer notePlayer;
    const PlaybackSlot emptySlot {};
};
} // namespace Kesh::Sequencer::MidiPlayer
