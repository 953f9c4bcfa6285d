/*
 * Drives picture buttons with synthetic mouse events and host changes, then judges them by the
 * colour of a snapshot pixel. Each picture is a plain coloured square, so the colour tells which
 * one is visible. The fixture registers the squares once and gives each test its own editor and
 * host parameter.
 */
#include "gui/buttons/FixedImage.h"
#include "gui/buttons/ImageFuncToggle.h"

#include "tests/gui/support/ControlTestSupport.h"
#include "tests/gui/support/GuiTesting.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI::Buttons;
using namespace Kesh::Testing::Gui;

// The square fills its whole view box, so a sampled pixel does not depend on how the picture is
// scaled. The colour is spliced in between the quotes of the fill attribute.
std::string square(const char* colour)
{
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" width="10" height="10"><rect x="0" y="0" width="10" height="10" fill=")")
           + colour + R"("/></svg>)";
}

const juce::Colour red { 0xffff0000 }, blue { 0xff0000ff }, green { 0xff00ff00 };

struct ImageButtons : ::testing::Test
{
    static void SetUpTestSuite()
    {
        Kesh::Testing::registerFixture("TestOn.svg", square("#ff0000"));
        Kesh::Testing::registerFixture("TestOff.svg", square("#0000ff"));
        Kesh::Testing::registerFixture("TestHover.svg", square("#00ff00"));
    }

    // Pixel (10, 10) is the middle of the 20 by 20 buttons that the tests lay out.
    juce::Colour shown(juce::Component& button)
    {
        return button.createComponentSnapshot(button.getLocalBounds(), true).getPixelAt(10, 10);
    }

    // Buttons are locals of the test bodies, so they are destroyed before the editor and the
    // parameter they are attached to.
    TestEditor editor;
    HostParameter host { "Retrigger", 0.0f };
};

TEST_F(ImageButtons, OnlyTheNormalPicturesStandInForHoverAndPressed)
{
    ImageToggle button(host.connector());
    editor.addAndMakeVisible(button);
    button.setBounds(0, 0, 20, 20);
    // Only on-normal (red) and off-normal (blue) are given; the other four are filled from them.
    // Off-hover copies on-hover, which copies on-normal, so hovering an off button shows red.
    button.display.setImages({ { "TestOn.svg" }, { "TestOff.svg" } });

    const auto& filled = button.display.getImages();
    EXPECT_EQ(filled.onHover.fileName, "TestOn.svg");
    EXPECT_EQ(filled.offHover.fileName, "TestOn.svg") << "from on-hover, not from off-normal";
    EXPECT_EQ(filled.onDown.fileName, "TestOn.svg");
    EXPECT_EQ(filled.offDown.fileName, "TestOff.svg");

    // Kept to prove at the end that hovering, pressing and toggling reuse the same six picture
    // objects.
    std::vector<GUI::DynamicImage*> pictures;
    for (int i = 0; i < 6; ++i)
        pictures.push_back(button.display.getPicture(i));

    const auto inside = mouseAt(button.toggle, { 10.0f, 10.0f }, leftButton);
    EXPECT_TRUE(Kesh::Testing::isClose(shown(button), blue)) << "off";
    button.toggle.mouseEnter(inside);
    EXPECT_TRUE(Kesh::Testing::isClose(shown(button), red)) << "an off button hovered shows on-normal";
    // The button is still off while held, so off-down applies, which was filled from off-normal.
    button.toggle.mouseDown(inside);
    EXPECT_TRUE(Kesh::Testing::isClose(shown(button), blue)) << "pressed shows off-normal";
    button.toggle.mouseUp(inside);
    EXPECT_TRUE(host.value() > 0.5f);
    // x = 40 lies outside the 20-pixel width. On-normal and on-hover are both red here, so the
    // index check below is what proves that the hover has ended.
    button.toggle.mouseExit(mouseAt(button.toggle, { 40.0f, 10.0f }));
    EXPECT_TRUE(Kesh::Testing::isClose(shown(button), red)) << "on";
    EXPECT_EQ(button.display.getCurrentIndex(), ImageToggleDisplay::onNormalIndex);
    // One full click must leave exactly one step, named after the parameter.
    EXPECT_EQ(editor.steps(), std::vector<std::string> { "Retrigger" });

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(button.display.getPicture(i), pictures[(size_t) i]) << "switching only changes which one is opaque";
}

TEST_F(ImageButtons, AHostChangeSwitchesThePictureWithinATickWithoutAGesture)
{
    ImageToggle button(host.connector());
    editor.addAndMakeVisible(button);
    button.setBounds(0, 0, 20, 20);
    // The hover pictures get their own green file, so a hovered button can be told from a merely
    // switched-on one.
    button.display.setImages({ { "TestOn.svg" }, { "TestOff.svg" }, { "TestHover.svg" }, { "TestHover.svg" } });
    host.parameter.setValueNotifyingHost(1.0f);
    EXPECT_TRUE(Kesh::Testing::pumpUntil([&] { return button.display.getCurrentIndex() == ImageToggleDisplay::onNormalIndex; }, 100));
    EXPECT_TRUE(Kesh::Testing::isClose(shown(button), red));
    button.toggle.mouseEnter(mouseAt(button.toggle, { 10.0f, 10.0f }));
    EXPECT_TRUE(Kesh::Testing::isClose(shown(button), green));
    // Neither following the host nor hovering may start a parameter gesture, since the user has
    // changed nothing.
    EXPECT_TRUE(host.gestures.empty());
}

TEST_F(ImageButtons, PictureButtonsRunTheirActionOnAClickInside)
{
    int funcClicks = 0, fixedClicks = 0;
    ImageFuncToggle func([&] { ++funcClicks; });
    FixedImage logo("TestOn.svg", [&] { ++fixedClicks; });
    // The casts give both entries one type, which the braced list needs. The buttons overlap, but
    // the events below go directly to each surface, so stacking does not matter.
    for (juce::Component* c : { static_cast<juce::Component*>(&func), static_cast<juce::Component*>(&logo) })
    {
        editor.addAndMakeVisible(*c);
        c->setBounds(0, 0, 20, 20);
    }
    for (auto* surface : { &func.toggle, &logo.toggle })
    {
        EXPECT_EQ(surface->getBounds(), juce::Rectangle<int>(0, 0, 20, 20));
        surface->mouseDown(mouseAt(*surface, { 5.0f, 5.0f }, leftButton));
        surface->mouseUp(mouseAt(*surface, { 5.0f, 5.0f }, leftButton));
    }
    EXPECT_EQ(funcClicks, 1);
    EXPECT_EQ(fixedClicks, 1);
    EXPECT_TRUE(Kesh::Testing::isClose(shown(logo), red));
}
} // namespace
