#include "engine/midi/NoteOnTracker.h"

#include "engine/midi/MidiUtilities.h"

namespace Kesh::Midi
{
NoteOnTracker::NoteOnTracker() : output (makeBuffer())
{
}

void NoteOnTracker::releaseAll (int position)
{
    for (int channel = 0; channel < 16; ++channel)
        for (int note = 0; note < 128; ++note)
            if (auto& on = sounding[(size_t) channel][(size_t) note])
            {
                addNoteOff (output, channel + 1, note, 0, position);
                on = false;
            }
}

void NoteOnTracker::process (juce::MidiBuffer& buffer, bool isActiveNow, bool clearOnActivate)
{
    output.clear();

    if (isActiveNow != active)
    {
        active = isActiveNow;
        if (active && clearOnActivate)
        {
            for (auto& channel : sounding)
                channel.fill (false);
        }
        else
        {
            // The tracked notes end before anything of this buffer, so a key struck at sample 0
            // of the same buffer is not cut off by them.
            releaseAll (0);
        }
    }

    for (const auto metadata : buffer)
    {
        const auto* data = metadata.data;
        const auto size = metadata.numBytes;

        if (size >= 3 && isNoteMessage (data[0]))
        {
            sounding[(size_t) (data[0] & 0x0F)][(size_t) (data[1] & 0x7F)] = isNoteOn (data, size);
            output.addEvent (data, size, metadata.samplePosition);
        }
        else if (isController (data, size, 123) || isController (data, size, 120))
        {
            releaseAll (metadata.samplePosition);
        }
        else if (size > 0)
        {
            output.addEvent (data, size, metadata.samplePosition);
        }
    }

    output.swapWith (buffer);
}
} // namespace Kesh::Midi
