#include "engine/product/processor/HeldChord.h"

#include "engine/midi/MidiUtilities.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Audio::Plugins::VelorinArp
{
HeldChord::HeldChord()
{
    rowNotes.fill (-1);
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

void HeldChord::rebuild() noexcept
{
    sortedChord.assign (heldNotes.begin(), heldNotes.end());
    std::sort (sortedChord.begin(), sortedChord.end());

    // noteForRow for every row, walking the chord instead of dividing: row r plays chord note j of
    // octave o, with r - 64 = o x c + j.
    const auto c = (int) sortedChord.size();
    auto o = c > 0 ? -((64 + c - 1) / c) : 0;
    auto j = -64 - o * c;
    for (auto& note : rowNotes)
    {
        note = c > 0 ? fold (sortedChord[(size_t) j] + 12 * o, range) : -1;
        if (++j == c)
        {
            j = 0;
            ++o;
        }
    }
}

const ChordRows& HeldChord::getRows() const noexcept
{
    for (size_t r = 0; r < rowNotes.size(); ++r)
    {
        rows[r].count = rowNotes[r] >= 0 ? 1 : 0;
        rows[r].notes[0] = std::max (rowNotes[r], 0);
    }
    return rows;
}

void HeldChord::publish (GUIMapping& mapping) const noexcept
{
    auto& entry = mapping.getWriteEntry();
    for (size_t r = 0; r < rowNotes.size(); ++r)
    {
        entry.rows[r].count = rowNotes[r] >= 0 ? 1 : 0;
        if (rowNotes[r] >= 0)
            entry.rows[r].notes[0] = rowNotes[r];
    }
    entry.range = range;
    // The entry's chord has room for every note: this assignment never allocates.
    entry.chord.assign (sortedChord.begin(), sortedChord.end());
    mapping.publish();
}
} // namespace Kesh::Audio::Plugins::VelorinArp
