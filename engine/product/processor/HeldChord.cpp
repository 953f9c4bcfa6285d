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

    const auto c = (int) sortedChord.size();
    if (c == 0)
    {
        rowNotes.fill (-1);
        return;
    }

    // noteForRow for every row, one chord note at a time: row r plays chord note j raised by o
    // octaves, with r - 64 = o x c + j. The fold leaves a note inside the range as it is and takes
    // every note of one pitch class below the range to the same note (and every one above it to
    // another), so those two are folded once per chord note and no row divides.
    const auto mod12 = [] (int x) { return (x % 12 + 12) % 12; };
    const auto low = range.low;
    const auto top = range.high - range.low >= 12 ? range.high - 1 : range.high; // the highest note fold keeps
    for (int j = 0; j < c; ++j)
    {
        const auto note = sortedChord[(size_t) j];
        const auto under = fold (low - 1 - mod12 (low - 1 - note), range);
        const auto over = fold (top + 1 + mod12 (note - top - 1), range);
        const auto first = (64 + j) % c;
        auto n = note + 12 * ((first - 64 - j) / c);
        for (auto r = first; r < 128; r += c, n += 12)
            rowNotes[(size_t) r] = n < low ? under : n > top ? over : (n <= 127 && n >= 0 ? n : -1);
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
    // A row's notes past its count are never read: the first is written whether the row plays or not.
    for (size_t r = 0; r < rowNotes.size(); ++r)
    {
        entry.rows[r].count = rowNotes[r] >= 0 ? 1 : 0;
        entry.rows[r].notes[0] = rowNotes[r];
    }
    entry.range = range;
    // The entry's chord has room for every note: this assignment never allocates.
    entry.chord.assign (sortedChord.begin(), sortedChord.end());
    mapping.publish();
}
} // namespace Kesh::Audio::Plugins::VelorinArp
