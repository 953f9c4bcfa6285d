#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Plugins::VelorinArp
{
// The look of every menu inside the product editor: purple menus in Orbitron Medium, whose hovered
// entry is a dark fill under the normal text colours. One instance serves every editor of the
// process. Message thread only.
class PopupLnf : public juce::LookAndFeel_V4
{
public:
    PopupLnf();

    // Created on first use, deleted when JUCE shuts down; callers never own it.
    static PopupLnf& getInstance();

    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    // 18 high with the developer switch "Mobile.txt", else 15.
    juce::Font getPopupMenuFont() override;

    static constexpr juce::uint32 backgroundColour = 0xff501e50;
    static constexpr juce::uint32 highlightedTextColour = 0xff781e78;
    static constexpr juce::uint32 highlightFill = 0xff281428;
    static constexpr float fontHeight = 15.0f;
    static constexpr float mobileFontHeight = 18.0f;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
