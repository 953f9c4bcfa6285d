#pragma once

#include "framework/core/Ref.h"
#include "framework/files/Tree.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Kesh::Presets
{
class Base;
}

// The preset menu of any preset class and what its entries do: load the class's initial state, its
// default preset or any preset listed on disk, save and load through file dialogs, show the user
// folder and check for updates. Every change of the preset records an undo step on the undo
// interface found for the owner (the control that opened the menu). Entries keep weak references:
// an entry run after its preset or owner is gone does nothing. Message thread only.
namespace Kesh::GUI::PresetControls
{
// The menu, with the trees of the factory and user folders read from the disk now.
juce::PopupMenu createPresetPopup(Presets::Base& preset, Ref<juce::Component> owner);

// Adds the tree's sub-folders (as sub-menus, first) and then its presets of the class's extension.
void createPresetSubmenu(juce::PopupMenu& menu, Presets::Base& preset, const Files::Tree& tree,
                         Ref<juce::Component> owner);

// The file dialogs; they start in the user folder, which they create when it is missing.
void savePresetDefaultDialog(Presets::Base& preset, Ref<juce::Component> owner);
void loadPresetDialog(Presets::Base& preset, Ref<juce::Component> owner);

// What the save dialog's answer does: an empty URL nothing; a file without the class's extension
// gets it; a file that exists already is replaced only when the user agrees. No undo step.
void saveToChosen(Presets::Base& preset, Ref<juce::Component> owner, const juce::URL& chosen);
// What the load dialog's answer does: loads the document when the class accepts it and names the
// preset after the file; records the step "Load Preset" in every case, a cancel included.
void loadFromChosen(Presets::Base& preset, Ref<juce::Component> owner, const juce::URL& chosen);

// Asks whether the existing file may be replaced and calls back with the answer, perhaps later.
using OverwriteQuestion = std::function<void(const juce::File& existing, Ref<juce::Component> owner,
                                             std::function<void(bool replace)> answer)>;
// Replaces the question (an empty one restores the box the user answers) and returns the previous.
OverwriteQuestion setOverwriteQuestion(OverwriteQuestion question);
} // namespace Kesh::GUI::PresetControls
