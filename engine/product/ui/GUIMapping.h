#pragma once

#include "framework/core/Atomic.h"
#include "framework/events/AtomicFlagListener.h"
#include "framework/events/Broadcaster.h"
#include "framework/rings/FiveSlotRing.h"

#include <array>
#include <vector>

namespace Kesh::Audio::Plugins::VelorinArp
{
// The MIDI notes one pitch row plays with the current chord.
struct ChordRow
{
    static constexpr int maxNotes = 128;

    int count = 0;
    int notes[maxNotes] {};
};

using ChordRows = std::array<ChordRow, 128>;

// The note limits, in MIDI notes, that applied to a chord map.
struct NoteRange
{
    int low = 0;
    int high = 127;
};

// One chord map as the audio thread publishes it.
struct ChordMap
{
    // Room for every MIDI note, so that the audio thread never grows the chord.
    ChordMap() { chord.reserve(128); }

    ChordRows rows {};
    NoteRange range;
    std::vector<int> chord;
};

// The editor's copy of the chord map that the audio thread computes, with the five-slot ring through
// which the audio thread hands it over. The copy, `broadcaster` and `listener` are the message
// thread's; the audio thread only writes ring entries and bumps `counter`.
class GUIMapping
{
public:
    GUIMapping();

    GUIMapping(const GUIMapping&) = delete;
    GUIMapping& operator=(const GUIMapping&) = delete;

    // Audio thread: the entry to fill. Wait-free; assigning the chord does not allocate (its room
    // covers every MIDI note).
    ChordMap& getWriteEntry() noexcept { return ring.getWriteEntry(); }
    // Audio thread: hands the filled entry over and tells the editor. Wait-free, no allocation.
    void publish() noexcept;

    // Message thread, on the tick after `counter` changed: copies the newest published map (at most
    // 128 notes per row, a row count outside 0..128 read as its limits), then calls `broadcaster`.
    void listener();

    // Called after every refresh.
    Events::Broadcaster broadcaster;
    ChordRows rows {};
    NoteRange range;
    std::vector<int> chord;
    // Changed by the audio thread after each publication.
    Atomic<int> counter { 0 };
    Rings::FiveSlotRing<ChordMap> ring;

private:
    // Declared last: unregistered from the tick before anything it reads goes.
    Events::AtomicFlagListener counterListener;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
