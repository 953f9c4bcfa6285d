/*
 * Gives the settings dialog its colours and font: the constructor writes one background into five
 * JUCE colour ids, and the overridden font getters all return the same font().
 */
#include "standalone/settings/SettingsLnF.h"

#include "framework/singleton/Singleton.h"
#include "gui/fonts/StaticFontMap.h"

namespace Kesh::GUI::Standalone
{
const juce::Colour SettingsLnF::background { 0xff282858 };

SettingsLnF::SettingsLnF()
{
    // The ids come from different unnamed enums, so the casts to int give the initializer list one
    // element type; without them it would not compile.
    for (const auto id : { (int) juce::ListBox::backgroundColourId, (int) juce::TextButton::buttonColourId, (int) juce::Label::backgroundColourId,
                           (int) juce::ComboBox::backgroundColourId, (int) juce::PopupMenu::backgroundColourId })
        setColour(id, background);
}

SettingsLnF& SettingsLnF::get()
{
    return Singleton::getInstance<SettingsLnF>();
}

juce::Font SettingsLnF::font() const
{
    return Binaries::StaticFontMap::getFont("Montserrat-SemiBold.ttf");
}

juce::Font SettingsLnF::getTextButtonFont(juce::TextButton&, int)
{
    return font();
}

juce::Font SettingsLnF::getPopupMenuFont()
{
    return font();
}

juce::Font SettingsLnF::getComboBoxFont(juce::ComboBox&)
{
    return font();
}

juce::Font SettingsLnF::getLabelFont(juce::Label&)
{
    return font();
}
} // namespace Kesh::GUI::Standalone
