#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace Kesh::Midi
{
// Follows which notes a source has started, so that an all-notes-off controller, or the source
// going silent, turns into explicit note-offs for exactly those notes.
class NoteOnTracker
{
public:
    // `startsActive`: the state the first process call is expected in. A tracker made in it tracks
    // nothing yet, so that call has no change of state to handle.
    explicit NoteOnTracker (bool startsActive = false);

    // Audio thread. When `isActive` changes: going active with clearOnActivate forgets the tracked
    // notes silently; any other change ends every tracked note at sample 0, before the buffer's
    // own events. Controllers 120 and 123 (any channel) become note-offs for every tracked note
    // and are not passed on. No allocation in normal use, no lock.
    void process (juce::MidiBuffer& buffer, bool isActive, bool clearOnActivate);

    bool isActive() const noexcept { return active; }
    bool isSounding (int channelIndex, int note) const noexcept
    {
        const auto bit = channelIndex * 128 + note;
        return ((sounding[(size_t) (bit >> 6)] >> (bit & 63)) & 1u) != 0;
    }

private:
    void releaseAll (int position);
    void setSounding (int channelIndex, int note, bool on) noexcept;

    juce::MidiBuffer output;
    // One bit per channel and note, so that releasing everything visits only what sounds.
    std::array<std::uint64_t, 16 * 128 / 64> sounding {};
    bool active = false;
};
} // namespace Kesh::Midi
