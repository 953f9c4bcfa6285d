/*
 * Styles popup menus by setting two colours and overriding the drawing of an entry and the menu
 * font; everything else comes from JUCE's V4 look. An entry is drawn in two steps, first the fill
 * if it is hovered, then the base class's own drawing over it.
 */
#include "editor/lookandfeel/PopupLnf.h"

#include "framework/files/DevFlags.h"
#include "framework/singleton/Singleton.h"
#include "gui/fonts/StaticFontMap.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
PopupLnf::PopupLnf()
{
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(backgroundColour));
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colour(highlightedTextColour));
}

PopupLnf& PopupLnf::getInstance()
{
    return Singleton::getInstance<PopupLnf>();
}

void PopupLnf::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                 bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                 const juce::String& text, const juce::String& shortcutKeyText,
                                 const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Separators and disabled entries get no fill and reach the base class with their flags
    // unchanged.
    if (isActive && isHighlighted && ! isSeparator)
    {
        g.setColour(juce::Colour(highlightFill));
        g.fillRect(area);
        // Drawn as a normal entry so that text, tick and arrow keep their usual colours on the fill.
        isHighlighted = false;
    }
    LookAndFeel_V4::drawPopupMenuItem(g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                      shortcutKeyText, icon, textColour);
}

juce::Font PopupLnf::getPopupMenuFont()
{
    // This is a copy of the font, so the height set below does not touch the one in the font map.
    auto font = Binaries::StaticFontMap::getFont("Orbitron-Medium.ttf");
    font.setHeight(DevFlags::isMobile() ? mobileFontHeight : fontHeight);
    return font;
}
} // namespace Kesh::GUI::Plugins::VelorinArp
