/*
 * Replaces note pitches in a buffer while keeping note-ons and note-offs paired through a list of
 * sounding notes. A note-on ends any earlier note from the same key and records what it starts; a
 * note-off uses that record instead of mapping again. When mappingChanged is raised, the recorded
 * notes move to their new pitches before the buffer's own events are handled. Subclasses supply
 * the mapping.
 */
#include "engine/midi/NoteModifierProcessor.h"

#include "engine/midi/MidiUtilities.h"

namespace Kesh::Midi::Mapper
{
NoteModifierProcessor::NoteModifierProcessor() : output (makeBuffer())
{
    // One record per input note at most: every note-on first releases its note.
    sounding.reserve (128);
}

int NoteModifierProcessor::mapClamped (int note) const
{
    return juce::jlimit (0, 127, mapNote (note));
}

void NoteModifierProcessor::releaseNote (int inputNote, int position)
{
    const auto found = std::find_if (sounding.begin(), sounding.end(),
                                     [inputNote] (const SoundingNote& s) { return s.inputNote == inputNote; });
    // With no record nothing is sent, so a stray note-off does not reach the output.
    if (found == sounding.end())
        return;

    // The velocity sent is that of the recorded note-on, not the release velocity received.
    addNoteOff (output, found->channel, found->outputNote, velocityToByte (found->velocity), position);
    sounding.erase (std::remove_if (sounding.begin(), sounding.end(),
                                    [inputNote] (const SoundingNote& s) { return s.inputNote == inputNote; }),
                    sounding.end());
}

void NoteModifierProcessor::process (juce::MidiBuffer& buffer)
{
    if (isEmpty (buffer) && ! mappingChanged)
        return;

    output.clear();

    if (mappingChanged)
    {
        mappingChanged = false;
        // All note-offs go out before the first new note-on. With 60 and 62 sounding and a shift
        // going from 0 to 2, handling the notes one by one would start 62 for the first and then
        // end it with the second's note-off.
        for (const auto& s : sounding)
            addNoteOff (output, s.channel, s.outputNote, velocityToByte (s.velocity), 0);
        // Every sounding note is re-sent, even one whose pitch the new mapping keeps.
        for (auto& s : sounding)
        {
            s.outputNote = mapClamped (s.inputNote);
            addNoteOn (output, s.channel, s.outputNote, velocityToByte (s.velocity), 0);
        }
    }

    for (const auto metadata : buffer)
    {
        const auto* data = metadata.data;
        const auto size = metadata.numBytes;
        const auto position = metadata.samplePosition;

        if (isNoteOn (data, size))
        {
            const int note = data[1];
            const int channel = channelOf (data[0]);
            const auto mapped = mapClamped (note);
            releaseNote (note, position);
            sounding.push_back ({ note, mapped, (float) data[2] / 127.0f, channel });
            addNoteOn (output, channel, mapped, data[2], position);
        }
        else if (isNoteOff (data, size))
        {
            releaseNote (data[1], position);
        }
        else if (size > 0)
        {
            output.addEvent (data, size, position);
        }
    }

    output.swapWith (buffer);
}

int TransposeProcessor::mapNote (int note) const
{
    // With an amount of 12, note 120 gives 132 and is held at 127.
    return juce::jlimit (0, 127, note + amount);
}

int NoteLimitProcessor::mapNote (int note) const
{
    if (note < low)
        return low;
    if (note > high)
        return high;
    return note;
}
} // namespace Kesh::Midi::Mapper
