#pragma once

#include "engine/product/ui/GUIMapping.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace Kesh::Audio::Plugins::VelorinArp
{
// Turns the rendered pattern, whose notes are pitch rows, into MIDI notes of the chord map, and
// remembers which chord notes each row started: a row's note-off ends exactly what that row
// started, even when the chord has changed meanwhile, and a chord note restarted by another pulse
// is first ended.
//
// Audio thread only. Fixed arrays: nothing allocates.
class ChordNoteMapper
{
public:
    // Maps every event of `rendered` (positions kept) into `output`: note-ons of a row become
    // note-ons of its chord notes (a row without one gives nothing), note-offs of a row end that
    // row's sounding notes, other events pass unchanged.
    // `rowNotes` holds each row's one chord note (-1 for none), as a rebuilt chord map has it.
    void map (const juce::MidiBuffer& rendered, const std::array<int, 128>& rowNotes, juce::MidiBuffer& output) noexcept;

    struct SoundingRow
    {
        int row = 0;
        int note = 0;
    };

    int getNumSounding() const noexcept { return numSounding; }
    const SoundingRow& getSounding (int index) const noexcept { return sounding[(size_t) index]; }

    static constexpr int capacity = 128;

private:
    // Removes every pair of this note; true when there was one.
    bool removeNote (int note) noexcept;

    int rowNotes[capacity] {};
    int numRowNotes = 0;
    SoundingRow sounding[capacity] {};
    int numSounding = 0;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
