#include "engine/product/processor/HeldChord.h"

#include "engine/midi/MidiUtilities.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Audio::Plugins::VelorinArp
{
HeldChord::HeldChord()
{
    heldNotes.reserve (128);
    // The chord holds each held note once, so 128 entries cover every case.
    sortedChord.reserve (128);
}

void HeldChord::press (int note)
{
    if (heldNotes.size() < heldNotes.capacity())
        addUnique (heldNotes, note);
}

void HeldChord::release (int note)
{
    heldNotes.erase (std::remove (heldNotes.begin(), heldNotes.end(), note), heldNotes.end());
}

int HeldChord::noteForRow (const std::vector<int>& sortedChord, int row, NoteRange noteRange) noexcept
{
    const auto c = (int) sortedChord.size();
    if (c == 0)
        return -1;

    const auto i = row - 64;
    const auto o = (int) std::floor ((double) i / (double) c);
    const auto j = i - o * c;
    return fold (sortedChord[(size_t) j] + 12 * o, noteRange);
}

int HeldChord::fold (int note, NoteRange noteRange) noexcept
{
    const auto lo = noteRange.low;
    const auto hi = noteRange.high;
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

void HeldChord::rebuild() noexcept
{
    sortedChord.assign (heldNotes.begin(), heldNotes.end());
    std::sort (sortedChord.begin(), sortedChord.end());

    // noteForRow for every row, walking the chord instead of dividing: row r plays chord note j of
    // octave o, with r - 64 = o x c + j.
    const auto c = (int) sortedChord.size();
    auto o = c > 0 ? -((64 + c - 1) / c) : 0;
    auto j = -64 - o * c;
    for (auto& row : rows)
    {
        const auto note = c > 0 ? fold (sortedChord[(size_t) j] + 12 * o, range) : -1;
        row.count = note >= 0 ? 1 : 0;
        row.notes[0] = note >= 0 ? note : 0;
        if (++j == c)
        {
            j = 0;
            ++o;
        }
    }
}

void HeldChord::publish (GUIMapping& mapping) const noexcept
{
    auto& entry = mapping.getWriteEntry();
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const auto count = std::clamp (rows[r].count, 0, ChordRow::maxNotes);
        entry.rows[r].count = count;
        // A rebuilt row holds one note at most.
        if (count == 1)
            entry.rows[r].notes[0] = rows[r].notes[0];
        else
            std::copy (rows[r].notes, rows[r].notes + count, entry.rows[r].notes);
    }
    entry.range = range;
    // The entry's chord has room for every note: this assignment never allocates.
    entry.chord.assign (sortedChord.begin(), sortedChord.end());
    mapping.publish();
}
} // namespace Kesh::Audio::Plugins::VelorinArp
