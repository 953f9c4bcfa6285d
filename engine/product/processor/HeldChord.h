#pragma once

#include "engine/product/ui/GUIMapping.h"

#include <algorithm>
#include <array>

#include <vector>

namespace Kesh::Audio::Plugins::VelorinArp
{
// The keys held for the arpeggiator and the chord map built from them: which MIDI note each of the
// 128 pitch rows plays. Row 64 is the lowest held note, the rows above climb through the held
// notes and then the octaves, the rows below descend; every note is folded into the octave range.
//
// Audio thread only (construction aside). Room for every MIDI note is reserved at construction and
// the rows are fixed arrays, so nothing here allocates.
class HeldChord
{
public:
    HeldChord();

    // A key went down: appended unless it is held already.
    void press (int note);
    // A key came up: every occurrence removed.
    void release (int note);
    bool isEmpty() const noexcept { return heldNotes.empty(); }

    // Rebuilds the rows from the held keys (sorted ascending) and `range`: every row holds one
    // note, or none when the fold leaves 0..127; no key held empties every row.
    void rebuild() noexcept;

    // The note one row plays for an ascending chord and a range (-1 for none). With a range of
    // at least an octave a note is raised by whole octaves to reach `low` and then lowered to be no
    // higher than high - 1; a narrower range clamps it to [low, high].
    static int noteForRow (const std::vector<int>& sortedChord, int row, NoteRange range) noexcept;
    // The fold of noteForRow alone, for a note before folding.
    static int fold (int note, NoteRange range) noexcept
    {
        const auto lo = range.low;
        const auto hi = range.high;
        if (hi - lo >= 12)
        {
            if (note < lo)
                note += 12 * ((lo - note + 11) / 12);
            if (note > hi - 1)
                note -= 12 * ((note - (hi - 1) + 11) / 12);
        }
        else
        {
            note = std::clamp (note, lo, hi);
        }
        return note >= 0 && note <= 127 ? note : -1;
    }

    // Hands the rows, the range and the chord of the last rebuild to the editor's ring.
    void publish (GUIMapping& mapping) const noexcept;

    const std::vector<int>& getHeldNotes() const noexcept { return heldNotes; }
    const std::vector<int>& getSortedChord() const noexcept { return sortedChord; }
    // The note each row plays, -1 for none: all a rebuilt row holds. Audio thread.
    const std::array<int, 128>& getRowNotes() const noexcept { return rowNotes; }
    // The same as full rows (message thread, for a look at them while no block is processed).
    const ChordRows& getRows() const noexcept;

    // The note limits the next rebuild folds into; the segment renderer sets them every segment.
    NoteRange range;

private:
    std::vector<int> heldNotes; // in the order they were pressed, each once
    std::vector<int> sortedChord;
    // One int per row rather than full rows: a rebuild writes 512 bytes, not 66 kB, which is most
    // of what the block in which a chord arrives would otherwise have to fetch.
    std::array<int, 128> rowNotes;
    mutable ChordRows rows {};
};
} // namespace Kesh::Audio::Plugins::VelorinArp
