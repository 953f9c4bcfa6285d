/*
 * Filters messages one at a time: pedal messages are consumed, note-offs arriving while the pedal
 * is down are stored by note number, and everything else is written to the output. Raising the
 * pedal turns the stored notes into note-offs on the channel of the pedal message.
 */
#include "engine/midi/SustainPedal.h"

#include "engine/midi/MidiUtilities.h"

namespace Kesh::Midi::SustainPedal
{
void Processor::processMessage (const juce::MidiMessage& message, int samplePosition)
{
    const auto* data = message.getRawData();
    const auto size = message.getRawDataSize();

    if (isController (data, size, 64))
    {
        const bool down = data[2] >= 64;
        pedalDown->exchange (down);
        if (! down)
        {
            // Every held-back note ends here, even one whose key was struck again since: the new
            // strike's own release follows later.
            const int channel = (data[0] & 0x0F) + 1;
            for (const auto note : sustainedNotes)
                addNoteOff (output, channel, note, releaseVelocity, samplePosition);
            sustainedNotes.clear();
        }
        return;
    }

    if (isNoteOn (data, size))
    {
        if (! downKeys.contains (data[1]))
            downKeys.add (data[1]);
    }
    else if (isNoteOff (data, size))
    {
        downKeys.remove (data[1]);
        if (pedalDown->load())
        {
            // A key struck and released twice under the pedal is stored once, so it gets one
            // note-off when the pedal comes up.
            if (! sustainedNotes.contains (data[1]))
                sustainedNotes.add (data[1]);
            return;
        }
    }

    output.addEvent (data, size, samplePosition);
}
} // namespace Kesh::Midi::SustainPedal
