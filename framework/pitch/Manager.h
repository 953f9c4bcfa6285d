#pragma once

#include "framework/events/Broadcaster.h"
#include "framework/reflection/Reflector.h"

#include <juce_core/juce_core.h>

namespace Kesh::Pitch
{
// How note numbers are shown: a per-user preference shared by every instance of the program and
// the plug-in. Read from "Pitch.json" in the user data folder's "Preferences" when first used and
// written back when JUCE shuts down; the program only reads the settings (they change when the
// file is edited between runs). Calling the manager (it is a broadcaster) tells every note display
// to refresh, which happens after each load.
//
// Created, read and changed on the message thread; the first request may come from any thread and
// is serialised by the singleton's spin flag.
class Manager : public Events::Broadcaster
{
public:
    Manager() = default;
    ~Manager();

    // The one manager, created and loaded on first use; deleted, and saved, at JUCE shutdown.
    static Manager& getInstance();

    // Preferences/Pitch.json in the user data folder.
    static juce::File getFile();

    // "showNoteNames", "useSharps" and "middleC4", in that order; loading then calls the broadcaster.
    void reflect(Reflector& r);

    // Reads the file into this manager; a missing, empty or unparsable file keeps the current
    // settings, and so does any key the file lacks.
    void load();
    // Writes the settings to the file (4-space indentation, sorted keys), replacing it.
    void save();

    // The name of a MIDI note by these settings, octave included (middle C 60 is "C4", or "C3"
    // without middleC4).
    juce::String getNoteName(int noteNumber) const;
    // The octave number given to middle C (60).
    int getMiddleCOctave() const { return middleC4 ? 4 : 3; }

    // Note names (else decimal numbers), sharps (else flats), middle C in octave 4 (else 3).
    bool showNoteNames = true;
    bool useSharps = false;
    bool middleC4 = true;
};
} // namespace Kesh::Pitch
