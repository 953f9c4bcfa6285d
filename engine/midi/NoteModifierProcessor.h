#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <vector>

namespace Kesh::Midi::Mapper
{
// Maps the pitch of every note that passes and remembers what each held input note started, so
// that its note-off always ends the pitch that actually sounds, and so that a change of mapping
// can move the sounding notes to their new pitches.
class NoteModifierProcessor
{
public:
    NoteModifierProcessor();
    virtual ~NoteModifierProcessor() = default;

    // The output pitch for an input note (the result is clamped to 0..127 by the caller).
    virtual int mapNote (int note) const = 0;

    // Audio thread. The owner changes the mapping and raises mappingChanged on the same thread
    // just before calling this; the sounding notes are then re-sent at sample 0 under the new
    // mapping. No allocation in normal use, no lock.
    void process (juce::MidiBuffer& buffer);

    // A note that sounds: the input note, the pitch started for it, its velocity and channel.
    struct SoundingNote
    {
        int inputNote = 0;
        int outputNote = 0;
        float velocity = 0.0f; // note-on velocity / 127
        int channel = 1;       // 1..16
    };

    const std::vector<SoundingNote>& getSoundingNotes() const noexcept { return sounding; }

    bool mappingChanged = false;

private:
    int mapClamped (int note) const;
    void releaseNote (int inputNote, int position);

    juce::MidiBuffer output;
    std::vector<SoundingNote> sounding;
};

// Shifts every note by `amount` semitones.
class TransposeProcessor : public NoteModifierProcessor
{
public:
    int mapNote (int note) const override;

    int amount = 0;
};

// Folds every note into low..high: notes below go to low, notes above to high.
class NoteLimitProcessor : public NoteModifierProcessor
{
public:
    int mapNote (int note) const override;

    int low = 0;
    int high = 127;
};
} // namespace Kesh::Midi::Mapper
