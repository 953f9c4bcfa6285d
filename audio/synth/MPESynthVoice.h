#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace Kesh::Audio
{
// What the synthesiser reads and stamps on a voice: the note it plays and the order in which notes
// were started on the voices (the stealer takes the oldest). Audio thread only, inside the
// synthesiser's block rendering.
class MPESynthVoice : public juce::MPESynthesiserVoice
{
public:
    const juce::MPENote& getCurrentNote() const noexcept { return currentlyPlayingNote; }
    void setCurrentNote(const juce::MPENote& note) noexcept { currentlyPlayingNote = note; }

    // Frees the voice: the note becomes invalid (channel 0, centre values, key state off).
    void clearNote() noexcept { clearCurrentNote(); }

    uint32_t getNoteOnOrder() const noexcept { return noteOnTime; }
    void setNoteOnOrder(uint32_t order) noexcept { noteOnTime = order; }
};
} // namespace Kesh::Audio
