/*
 * Rewrites pattern notes, whose pitch byte is a row, as chord notes, in event order. A note-on
 * looks its row up in the given map and records the pair; a note-off consults only the recorded
 * pairs, so the map may change in between. The pairs outlive the call, and a note has at most one.
 */
#include "engine/product/processor/ChordNoteMapper.h"

#include "engine/midi/MidiUtilities.h"

#include <algorithm>

namespace Kesh::Audio::Plugins::VelorinArp
{
namespace
{
void addNote (juce::MidiBuffer& output, std::uint8_t status, int note, std::uint8_t velocity, int position)
{
    const std::uint8_t bytes[3] { status, (std::uint8_t) (note & 0x7F), (std::uint8_t) std::min<int> (velocity, 127) };
    output.addEvent (bytes, 3, position);
}

std::uint8_t channelNibble (std::uint8_t status) noexcept
{
    return status >= 0xF0 ? 0 : (std::uint8_t) (status & 0x0F);
}

bool contains (const int* notes, int count, int note) noexcept
{
    return std::find (notes, notes + count, note) != notes + count;
}
} // namespace

bool ChordNoteMapper::removeNote (int note) noexcept
{
    const auto end = std::remove_if (sounding, sounding + numSounding, [note] (const SoundingRow& s) { return s.note == note; });
    const auto removed = (int) (sounding + numSounding - end);
    numSounding -= removed;
    return removed > 0;
}

void ChordNoteMapper::map (const juce::MidiBuffer& rendered, const std::array<int, 128>& chordNotes, juce::MidiBuffer& output) noexcept
{
    for (const auto metadata : rendered)
    {
        const auto* data = metadata.data;
        const auto size = metadata.numBytes;
        const auto p = metadata.samplePosition;

        // Short messages leave here too, so the three bytes read below exist.
        if (size < 3 || ! Midi::isNoteMessage (data[0]))
        {
            output.addEvent (data, size, p);
            continue;
        }

        const int row = data[1] & 0x7F;
        const auto channel = channelNibble (data[0]);
        const auto velocity = data[2];

        numRowNotes = 0;

        if (Midi::isNoteOn (data, size))
        {
            if (const auto chordNote = chordNotes[(size_t) row]; chordNote >= 0)
                rowNotes[numRowNotes++] = chordNote;

            for (int i = 0; i < numRowNotes; ++i)
            {
                const auto m = rowNotes[i];
                // If rows 64 and 67 both give note 60, the second note-on sends 60 off, then on,
                // and the pair becomes (67, 60): row 64's later note-off finds nothing and cannot
                // cut it.
                if (removeNote (m))
                    addNote (output, (std::uint8_t) (0x80 | channel), m, velocity, p);
                // With one pair per note, notes 0 to 127 always fit.
                if (numSounding < capacity)
                    sounding[numSounding++] = { row, m };
                addNote (output, (std::uint8_t) (0x90 | channel), m, velocity, p);
            }
        }
        else
        {
            // Collected before anything is removed, because removeNote closes gaps in the array
            // and would shift entries under this loop.
            for (int i = 0; i < numSounding && numRowNotes < capacity; ++i)
                if (sounding[i].row == row && ! contains (rowNotes, numRowNotes, sounding[i].note))
                    rowNotes[numRowNotes++] = sounding[i].note;

            for (int i = 0; i < numRowNotes; ++i)
            {
                addNote (output, (std::uint8_t) (0x80 | channel), rowNotes[i], velocity, p);
                removeNote (rowNotes[i]);
            }
        }
    }
}
} // namespace Kesh::Audio::Plugins::VelorinArp
