#pragma once

#include "engine/sequencer/modifiers/NoteList.h"
#include "framework/core/OwningPointer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>

namespace Kesh::Sequencer::MidiPlayer
{
// The largest file the player takes. Chord files are a few kilobytes; anything this big is not
// one, and refusing it keeps a dropped file or a damaged state from costing memory and time.
constexpr std::size_t maxFileSize = 1024 * 1024;

// The longest note list a file compiles to, in bars of 4/4 (65536 beats). A file's end can lie at
// any tick; without a bound one event far away would ask for millions of bars.
constexpr int maxBars = 16384;

// Reads MIDI-file bytes into `file`, pairing every note-on with its note-off. False (and `file`
// left empty) for no bytes, more than maxFileSize, bytes that are not a whole MIDI file, or a file
// not timed in ticks per quarter note (SMPTE or zero division), which has no beats to play in.
bool readMidiFile(const void* data, std::size_t size, juce::MidiFile& file);

// The notes of a file read by readMidiFile, in beats: every note-on with a velocity above 0 of every
// track (tracks one after the other, file order within each) on channel 1, with its length up to
// the paired note-off (0 without one). The list is as many bars of 4/4 as cover the latest event of
// any track, at least one and at most maxBars.
OwningPointer<Modifiers::NoteList> makeNoteList(const juce::MidiFile& file);
} // namespace Kesh::Sequencer::MidiPlayer
