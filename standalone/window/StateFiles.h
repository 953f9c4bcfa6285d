#pragma once

#include "framework/core/Ref.h"
#include "standalone/holder/PluginInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Kesh::GUI::Standalone::Helpers
{
// The boxes through which the standalone program tells the user of a failed save or load and asks
// before replacing a file. Asynchronous; the answer comes on the message thread. Tests replace them
// (no window can open without a display).
struct Dialogs
{
    std::function<void(const juce::String& title, const juce::String& message)> showError;
    std::function<void(const juce::File& file, std::function<void(bool replace)> answer)> askToReplace;

    // The boxes in use: warning and question windows unless a test set others.
    static Dialogs& get();
};

// Message thread. Writes the processor's state into the file, byte for byte as the processor gives
// it; the old content stays until the new one is complete. False when the file was not written.
bool saveStateToFile(Kesh::Standalone::PluginInterface& plugin, const juce::File& file);
// Message thread. Hands the whole file to the processor; false, with the state untouched, when the
// file cannot be read.
bool loadStateFromFile(Kesh::Standalone::PluginInterface& plugin, const juce::File& file);

// What the state-file dialogs do once the user has chosen a file: remember it, ask before
// replacing an existing file, write or read, and show the error box when that failed.
void saveChosenStateFile(Kesh::Standalone::PluginInterface& plugin, const juce::File& file);
void loadChosenStateFile(Kesh::Standalone::PluginInterface& plugin, const juce::File& file);

// The chooser patterns for a suffix: none when it is empty, else "*.suffix".
juce::String stateFilePatterns(const juce::String& fileSuffix);

// Open a file chooser and, when the user picks a file, write or read the state. Return at once.
void askUserToSaveState(Kesh::Standalone::PluginInterface& plugin, Ref<juce::Component> parent, const juce::String& fileSuffix);
void askUserToLoadState(Kesh::Standalone::PluginInterface& plugin, Ref<juce::Component> parent, const juce::String& fileSuffix);

// "Audio/MIDI Settings...", "Save current state...", "Load a saved state...", "Reset to default
// state", placed against `parent`. Returns at once.
void showOptionsMenu(Kesh::Standalone::PluginInterface& plugin, Ref<juce::Component> parent);
juce::PopupMenu makeOptionsMenu(Kesh::Standalone::PluginInterface& plugin, Ref<juce::Component> parent);
} // namespace Kesh::GUI::Standalone::Helpers
