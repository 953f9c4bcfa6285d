#pragma once

#include "engine/midi/MidiUtilities.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace Kesh::Audio::Plugins::VelorinArp
{
// Chooses, segment by segment, what goes out: the rendered arpeggio or the processed input. Both
// sides' sounding notes are followed at all times, so that a change of side stops what the old
// side left sounding and starts what the new side holds, without a note that sounds on both sides
// being cut or doubled.
//
// Audio thread only; the lists reserve room for every note at construction.
class OutputSelector
{
public:
    OutputSelector();

    // Writes into `result` the events of the chosen side (`arpeggio` when arpOn, else `input`) at
    // positions 0..length - 1. When the side changed since the last segment, the segment starts
    // with the notes the change needs, worked out from what each side held before this segment
    // (later notes of the segment keep their own positions). Then both sides' held notes follow
    // the segment.
    void select (bool arpOn, const juce::MidiBuffer& input, const juce::MidiBuffer& arpeggio, int length, juce::MidiBuffer& result);

    bool isArpeggioOn() const noexcept { return arpWasOn; }
    const Midi::HeldNotes& getHeldInput() const noexcept { return heldIn; }
    const Midi::HeldNotes& getHeldArpeggio() const noexcept { return heldArp; }

private:
    struct SwitchNote
    {
        int channel = 0; // 1..16
        int note = 0;
        float velocity = 0.0f;
        bool on = false;
    };

    void removeSwitchNotes (int channel, int note) noexcept;
    void appendSwitchNote (const SwitchNote& entry) noexcept;

    Midi::HeldNotes heldIn;
    Midi::HeldNotes heldArp;
    std::vector<SwitchNote> switchNotes;
    bool arpWasOn = false;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
