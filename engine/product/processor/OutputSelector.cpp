#include "engine/product/processor/OutputSelector.h"

#include <algorithm>

namespace Kesh::Audio::Plugins::VelorinArp
{
namespace
{
// Both held lists can hold each of the 16 x 128 keys once; in practice a few dozen.
constexpr size_t heldRoom = 16 * 128;
} // namespace

OutputSelector::OutputSelector()
{
    heldIn.reserve (heldRoom);
    heldArp.reserve (heldRoom);
    switchNotes.reserve (2 * heldRoom);
}

void OutputSelector::removeSwitchNotes (int channel, int note) noexcept
{
    for (auto i = switchNotes.size(); i-- > 0;)
        if (switchNotes[i].channel == channel && switchNotes[i].note == note)
            switchNotes.erase (switchNotes.begin() + (std::ptrdiff_t) i);
}

void OutputSelector::appendSwitchNote (const SwitchNote& entry) noexcept
{
    if (switchNotes.size() < switchNotes.capacity())
        switchNotes.push_back (entry);
}

void OutputSelector::select (bool arpOn, const juce::MidiBuffer& input, const juce::MidiBuffer& arpeggio, int length, juce::MidiBuffer& result)
{
    result.clear();
    // Nothing to pass on and no switch: the held lists stay as they are.
    if (arpOn == arpWasOn && Midi::isEmpty (input) && Midi::isEmpty (arpeggio))
        return;

    const auto& source = arpOn ? arpeggio : input;

    if (arpOn == arpWasOn)
    {
        for (const auto metadata : source)
            if (metadata.samplePosition >= 0 && metadata.samplePosition < length)
                result.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
    }
    else
    {
        arpWasOn = arpOn;
        switchNotes.clear();

        // What each side held before this segment: notes of the segment itself are not sounding
        // yet at its first sample, so they neither start early nor get a note-off here.
        const auto& newSide = arpOn ? heldArp : heldIn;
        const auto& oldSide = arpOn ? heldIn : heldArp;

        for (const auto& held : newSide)
            appendSwitchNote ({ held.channel, held.note, held.velocity, true });

        for (const auto& held : oldSide)
        {
            const auto before = switchNotes.size();
            removeSwitchNotes (held.channel, held.note);
            if (switchNotes.size() == before)
                appendSwitchNote ({ held.channel, held.note, held.velocity, false });
        }

        for (const auto metadata : source)
        {
            if (metadata.samplePosition != 0)
                break;
            if (metadata.numBytes < 3 || ! Midi::isNoteMessage (metadata.data[0]))
                continue;
            const auto channel = Midi::channelOf (metadata.data[0]);
            const int note = metadata.data[1];
            removeSwitchNotes (channel, note);
            appendSwitchNote ({ channel, note, (float) metadata.data[2] / 127.0f, Midi::isNoteOn (metadata.data, metadata.numBytes) });
        }

        for (const auto& entry : switchNotes)
        {
            const auto velocity = Midi::velocityToByte (entry.velocity);
            if (entry.on)
                Midi::addNoteOn (result, entry.channel, entry.note, velocity, 0);
            else
                Midi::addNoteOff (result, entry.channel, entry.note, velocity, 0);
        }

        // The side's other events at sample 0 are not lost to the switch; its notes there are in
        // the list above.
        for (const auto metadata : source)
        {
            const auto p = metadata.samplePosition;
            if (p < 0 || p >= length)
                continue;
            if (p == 0 && metadata.numBytes >= 3 && Midi::isNoteMessage (metadata.data[0]))
                continue;
            result.addEvent (metadata.data, metadata.numBytes, p);
        }
    }

    Midi::updateHeldNotes (heldIn, input);
    Midi::updateHeldNotes (heldArp, arpeggio);
}
} // namespace Kesh::Audio::Plugins::VelorinArp
