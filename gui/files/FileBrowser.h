#pragma once

#include "framework/core/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Kesh::GUI::Helpers
{
using ChooserCallback = std::function<void(const juce::FileChooser& chooser)>;
using FileCallback = std::function<void(const juce::File& chosen)>;
using URLCallback = std::function<void(const juce::URL& chosen)>;

// Opens the platform's file dialog and returns at once. `flags` are juce::FileBrowserComponent's
// (open or save, files or folders, several files, overwrite warning), passed through unchanged;
// `patterns` is a semicolon-separated wildcard list ("*.mid;*.midi"), where an empty or blank list
// shows every file. The dialog is owned by its own completion and lives until its result has been
// delivered. Message thread only.
//
// The general form: the callback reads the results from the chooser.
void launchFileBrowser(const ChooserCallback& callback, int flags, Kesh::Ref<juce::Component> parent,
                       const juce::String& title, const juce::File& start, const juce::String& patterns);
// Called with the first chosen file, and only when something was chosen.
void launchFileBrowser(const FileCallback& callback, int flags, Kesh::Ref<juce::Component> parent,
                       const juce::String& title, const juce::File& start, const juce::String& patterns);
// Always called: with the first chosen location, or an empty URL when the dialog was cancelled.
void launchFileBrowser(const URLCallback& callback, int flags, Kesh::Ref<juce::Component> parent,
                       const juce::String& title, const juce::File& start, const juce::String& patterns);
} // namespace Kesh::GUI::Helpers
