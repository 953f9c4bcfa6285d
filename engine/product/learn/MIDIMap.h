#pragma once

#include "engine/product/learn/LearnManager.h"
#include "framework/core/Array.h"
#include "framework/core/Atomic.h"

#include <array>

namespace Kesh
{
class Reflector;
}

namespace Kesh::Audio::Plugins::VelorinArp
{
// One mapping pad's note. The audio thread reads it to find slot-switching notes; the message
// thread writes it with one atomic exchange. Copyable so that the pad's note parameter can bind it.
struct Assignment
{
    // -1: no note.
    CopyableAtomic<int> note { -1 };

    // "noteNum" → the note, -1 for none. Loading: a missing value keeps the note; a text is read as a
    // decimal number (0 when it is not one); the result is kept to -1..127, what the pad's note
    // control can set.
    void reflect(Reflector& reflector);

    static constexpr int noNote = -1;
    static constexpr int highestNote = 127;
};

// The eight mapping notes that select the eight patterns, and MIDI learn of them. Message thread,
// apart from the atomics the audio thread reads (the notes, `learn.state`) and writes
// (`learn.state`, `*requestedSlot`).
class MIDIMap
{
public:
    static constexpr int numPads = 8;
    // The white keys from MIDI note 24 to 36, one per pattern slot.
    static constexpr std::array<int, numPads> defaultNotes { 24, 26, 28, 29, 31, 33, 35, 36 };

    // The default notes; learn at rest. `requestedSlot`, when given, must outlive the map.
    explicit MIDIMap(Atomic<int>* requestedSlotToUse = nullptr);
    // Stops learning first, so no poll outlives the map.
    ~MIDIMap();

    MIDIMap(const MIDIMap&) = delete;
    MIDIMap& operator=(const MIDIMap&) = delete;

    // The learn toggle of pad `index` (0..7); a note captured for it is assigned to it.
    Parameters::Connector createLearnParam(int index);
    // Pad `index` gets `note`; any other pad that had it loses it (-1), so a note belongs to at most
    // one pad. A note outside 0..127 or a pad outside 0..7 changes nothing.
    void assign(int index, int note);
    // Every pad back to its default note (atomic exchanges).
    void resetToDefaults();

    Array<Assignment, numPads> assignments;
    Atomic<int>* requestedSlot;
    Midi::LearnManager learn;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
