#pragma once

#include "standalone/holder/PluginInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Kesh::GUI::Standalone::Helpers
{
// The dialog's content for the holder: the settings frame with the device selector and, when the
// processor could feed its input back, the feedback-loop row; 500 x 600.
std::unique_ptr<juce::Component> makeAudioSettingsContent(Kesh::Standalone::PluginInterface& plugin);

// Opens "Audio/MIDI Settings" centred around `centreAround`; returns at once. The dialog applies
// every choice to the holder's device manager as it is made.
void showAudioSettingsDialog(Kesh::Standalone::PluginInterface& plugin, juce::Component* centreAround);
} // namespace Kesh::GUI::Standalone::Helpers
