/*
 * Renders single popup menu entries into small images and compares them pixel by pixel, and checks
 * the menu's colours and fonts. The shared instance is the subject, while a separately built one
 * draws the reference pictures. The font height depends on a developer switch that is read once
 * per process, so the case expecting 15 and the one expecting 18 cannot both hold in the same
 * process.
 */
#include "editor/lookandfeel/PopupLnf.h"
#include "framework/files/DevFlags.h"
#include "gui/fonts/StaticFontMap.h"
#include "tests/gui/support/GuiTesting.h"

#include <gtest/gtest.h>

namespace
{
using Kesh::GUI::Plugins::VelorinArp::PopupLnf;
using Kesh::Testing::isClose;

// Draws a ticked entry with a shortcut and no submenu, so text, tick and shortcut all take part in
// a comparison. With fillFirst the highlight colour is laid down before the entry, which lets a
// normal entry be drawn over it as a reference.
juce::Image drawItem(juce::LookAndFeel_V4& look, bool active, bool highlighted, bool fillFirst = false)
{
    juce::Image image(juce::Image::ARGB, 200, 24, true);
    juce::Graphics g(image);
    g.fillAll(look.findColour(juce::PopupMenu::backgroundColourId));
    if (fillFirst)
    {
        g.setColour(juce::Colour(PopupLnf::highlightFill));
        g.fillRect(image.getBounds());
    }
    look.drawPopupMenuItem(g, image.getBounds(), false, active, highlighted, true, false, "Swing Ref", "V", nullptr, nullptr);
    return image;
}

// Exact comparison without tolerance. The loops follow the size of the first image, so both must
// be equally large, as those from drawItem are.
bool sameImage(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

TEST(PopupLookAndFeel, IsOneInstanceWithTheProductsMenuColours)
{
    auto& look = PopupLnf::getInstance();
    EXPECT_EQ(&look, &PopupLnf::getInstance());
    EXPECT_EQ(look.findColour(juce::PopupMenu::backgroundColourId), juce::Colour(0xff501e50));
    EXPECT_EQ(look.findColour(juce::PopupMenu::highlightedTextColourId), juce::Colour(0xff781e78));
}

TEST(PopupLookAndFeel, AHoveredEntryIsADarkFillUnderTheNormalTextColours)
{
    auto& look = PopupLnf::getInstance();
    const auto hovered = drawItem(look, true, true);
    // The corner pixel is clear of text and tick, so it shows the bare fill.
    EXPECT_TRUE(isClose(hovered.getPixelAt(1, 1), juce::Colour(PopupLnf::highlightFill)));
    // Exactly the normal entry drawn over the fill: text, tick and shortcut keep their colours.
    PopupLnf plain;
    EXPECT_TRUE(sameImage(hovered, drawItem(plain, true, false, true)));

    // A disabled entry gets no highlight.
    const auto disabled = drawItem(look, false, true);
    EXPECT_TRUE(sameImage(disabled, drawItem(plain, false, false)));
    EXPECT_TRUE(isClose(disabled.getPixelAt(1, 1), juce::Colour(PopupLnf::backgroundColour)));
}

TEST(PopupLookAndFeel, MenusUseOrbitronMediumAt15)
{
    const auto font = PopupLnf::getInstance().getPopupMenuFont();
    EXPECT_EQ(font.getTypefaceName(), Kesh::Binaries::StaticFontMap::getFont("Orbitron-Medium.ttf").getTypefaceName());
    EXPECT_FLOAT_EQ(font.getHeight(), 15.0f);
}

// The developer switch is read once per process: this case makes the file before anything asks.
TEST(PopupLookAndFeel, WithTheMobileSwitchMenusUse18)
{
    const auto folder = Kesh::DevFlags::getFolder();
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("Mobile.txt").create());
    // This must come before the font is requested: it shows that the file was seen, and the answer
    // then stays fixed for the rest of the process.
    ASSERT_TRUE(Kesh::DevFlags::isMobile()) << "the switch was read before this case";
    EXPECT_FLOAT_EQ(PopupLnf::getInstance().getPopupMenuFont().getHeight(), 18.0f);
}
} // namespace
