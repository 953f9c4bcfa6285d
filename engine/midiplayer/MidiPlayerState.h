#pragma once

#include "engine/midiplayer/Resource.h"
#include "engine/sequencer/PlaybackSlot.h"
#include "engine/sequencer/modifiers/NoteList.h"
#include "framework/core/OwningPointer.h"
#include "framework/events/Broadcaster.h"

#include <atomic>

namespace Kesh::Sequencer::MidiPlayer
{
// The MIDI-file player's settings and its compiled note slot: the file it plays (a built-in
// "MidiFiles" resource or a user's file whose bytes it keeps), that file's notes and the slot
// compiled from them. The processor side (MidiPlayer::Processor) hands the slot to the audio
// thread whenever `broadcaster` is called.
//
// Message thread only, except the three flags, which the audio thread reads (and writes
// `bypassed`) at any time.
class State
{
public:
    // Not active, playing, not bypassed, resource None, an empty slot (looping, 4 beats) whose
    // clip refers to an empty note list. Nothing is compiled or chosen yet: the owner picks the
    // first built-in file through a ChoiceParam.
    State();

    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Loads a user's MIDI file: the path becomes the resource's name, its bytes the resource's
    // data, and its notes the slot. Refused, changing nothing, unless the extension is ".mid" or
    // ".midi" (any case), the file can be read, is at most maxFileSize bytes and is a MIDI file.
    // Returns whether the file was taken.
    bool loadExternalFile(const juce::File& file);
    bool loadExternalFile(const juce::String& path);

    // Makes `newResource` the player's file and compiles it (loadNoteList).
    void setResource(Resources::Resource newResource);

    // "Resource" (see Resources::Resource::reflect), "playing" and "active". Loading compiles the
    // loaded file and publishes it; a loaded file whose bytes are missing, too large or not a
    // MIDI file (or a built-in name that is not registered) is not taken: the resource the player
    // had before stays, so a broken state never leaves the player without a playable choice.
    void reflect(Reflector& reflector);

    // Whether the resource's bytes are a MIDI file the player can read.
    static bool isPlayable(const Resources::Resource& resource);

    // Called after every new compiled slot (message thread).
    Events::Broadcaster broadcaster;

    // The player is the arpeggiator's chord source.
    std::atomic<bool> active { false };
    // The play toggle.
    std::atomic<bool> playing { true };
    // Written by the block process with the processor's bypass state every block.
    std::atomic<bool> bypassed { false };

    // The notes of the current file, kept for as long as the slot refers to them (declared first
    // so that it also outlives the slot's reference when the state goes).
    OwningPointer<Modifiers::NoteList> noteList;
    // The compiled notes; its clip's child refers to `noteList`.
    PlaybackSlot slot;
    Resources::Resource resource;
};

// Rebuilds the state's note list and slot from its resource and calls its broadcaster. A resource
// without readable MIDI bytes gives an empty list of one bar. Message thread.
void loadNoteList(State& state);
} // namespace Kesh::Sequencer::MidiPlayer
