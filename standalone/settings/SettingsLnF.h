#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Standalone
{
// The look of the settings dialog: JUCE's dark scheme with the dialog's blue behind lists, buttons,
// labels, boxes and menus, and their text in Montserrat SemiBold. One instance per process, shared
// by every dialog and deleted at shutdown. Message thread only.
class SettingsLnF : public juce::LookAndFeel_V4
{
public:
    SettingsLnF();

    // The shared instance, made on first use.
    static SettingsLnF& get();

    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    juce::Font getLabelFont(juce::Label&) override;

    static const juce::Colour background;

private:
    juce::Font font() const;
};
} // namespace Kesh::GUI::Standalone
