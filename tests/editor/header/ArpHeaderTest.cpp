/*
 * Exercises the editor's top bar inside a complete product editor: where its parts lie, what they
 * draw, and what mouse input does to the plugin state. Every test gets a fresh host whose shell is
 * 1000 x 1000, so positions in the editor read as thousandths. Mouse events are handed directly to
 * the components. The state they change can be read at once, but labels, pictures and the opening
 * of the popup follow on a later tick, which is why the tests wait before reading them. The list
 * of recorded steps shows which actions count as a change and which leave no trace.
 */
#include "editor/popups/LogoPopup.h"
#include "plugin/presets/PresetList.h"
#include "tests/editor/support/ProductEditorHost.h"
#include "tests/gui/support/GuiTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::Testing;
using Kesh::GUI::Plugins::VelorinArp::Popups::LogoPopup;

struct Header : ::testing::Test
{
    // The host member is fully built before this body runs. The pixel values expected in the tests
    // hold for this size only.
    Header() { host.shell->setSize(1000, 1000); }

    Kesh::GUI::Plugins::VelorinArp::Modules::ArpHeader& header() const { return host.main().header; }
    // A component's bounds are relative to its parent, so the parent is the source of the
    // conversion; passing the component itself would count its offset twice. Without a parent,
    // JUCE would take the bounds as screen coordinates.
    juce::Rectangle<int> inEditor(juce::Component& c) const
    {
        return host.editor().getLocalArea(c.getParentComponent(), c.getBounds());
    }
    // Null when the popup is closed, and also when its content is of another type. Ask again after
    // each click instead of keeping the pointer, since closing removes the content.
    LogoPopup* about() const { return dynamic_cast<LogoPopup*>(header().aboutPopup.getContent()); }

    ProductEditorHost host;
};

TEST_F(Header, ItsControlsSitAtTheirShareOfTheTopBar)
{
    // At 1000 x 1000 the header is 1000 x 70: x and width in thousandths of the width, y and
    // height in thousandths of 70.
    struct Place
    {
        const char* name;
        juce::Component& component;
        juce::Rectangle<int> expected;
    };
    auto& h = header();
    const Place places[] = {
        { "product logo", h.productLogo, { 15, 10, 90, 53 } },
        { "swing caption", h.swingText, { 100, 0, 80, 6 } },
        { "swing knob", h.swingKnob, { 160, 0, 80, 6 } },
        { "swing reference", h.swingRef, { 198, 1, 100, 4 } },
        { "map button", h.mapButton, { 285, 2, 65, 2 } },
        { "preset browser", h.presetBrowser, { 250, 1, 500, 4 } },
        { "tempo area", h.tempoArea, { 650, 0, 200, 70 } },
        { "maker logo", h.makerLogo, { 845, 17, 150, 39 } },
    };
    for (const auto& place : places)
    {
        SCOPED_TRACE(place.name);
        const auto area = inEditor(place.component);
        // One pixel of tolerance leaves room for rounding when shares of nested areas become whole
        // pixels.
        EXPECT_NEAR(area.getX(), place.expected.getX(), 1);
        EXPECT_NEAR(area.getWidth(), place.expected.getWidth(), 1);
    }
    EXPECT_EQ(inEditor(h), juce::Rectangle<int>(0, 0, 1000, 70));
    EXPECT_EQ(inEditor(h.headerBack), juce::Rectangle<int>(0, 0, 1000, 70));
    // The preset name takes the middle half of the browser.
    EXPECT_EQ(h.presetBrowser.nameButton.getBounds(), juce::Rectangle<int>(125, 12, 250, 25));
}

TEST_F(Header, TheConnectorLineIsDrawnInItsColour)
{
    const auto image = snapshot(*host.shell);
    // "ConnectorLine": 165..230 across, 38..40 of 70 down, in "LengthDivider" (120, 80, 120).
    const auto line = inEditor(header().connectorLine);
    // An empty line would make the pixel below a sample of the background, so the test stops here
    // instead.
    ASSERT_FALSE(line.isEmpty());
    // Sampled three pixels in from the left end and halfway down, away from the edges, where the
    // colour may be blended with what lies behind.
    EXPECT_TRUE(isClose(image.getPixelAt(line.getX() + 3, line.getCentreY()), juce::Colour(120, 80, 120), 3));
}

TEST_F(Header, TheSwingKnobChangesSwingInOneStepAndItsBubbleSitsAtTheLayoutsSwingValue)
{
    auto& knob = header().swingKnob;
    auto& surface = knob.hitBox;
    juce::AudioProcessorParameter& swing = *host.state().livePatterns.live.transport.swing.parameter;
    const auto before = swing.getValue();

    const juce::Point<float> start { (float) surface.getWidth() / 2.0f, (float) surface.getHeight() / 2.0f };
    const auto down = Gui::mouseAt(surface, start, Gui::leftButton);
    surface.mouseDown(down);
    // Calling mouseDown directly skips JUCE's dispatch to listeners, so the tooltip has to be
    // given the same event by hand, converted to the knob's coordinates.
    header().swingTooltip.mouseDown(down.getEventRelativeTo(&knob));

    auto* bubble = header().swingTooltip.getBubble();
    ASSERT_NE(bubble, nullptr);
    auto* popup = bubble->getParentComponent();
    // Being a direct child of the editor makes the popup's position an editor position, which the
    // comparisons below rely on.
    ASSERT_EQ(popup->getParentComponent(), &host.editor());
    // "SwingValue" in fractions of the editor (about 17.4 % across, 6.7 % down, 4.9 % x 4 %),
    // not above the knob by the default rule.
    const auto expected = host.editor().scheme.getEntry("SwingValue").getRelativeBounds() * 1000.0f;
    EXPECT_NEAR(expected.getX(), 174.5f, 0.5f);
    EXPECT_NEAR(popup->getX(), expected.getX(), 1.0f);
    EXPECT_NEAR(popup->getY(), expected.getY(), 1.0f);
    EXPECT_NEAR(popup->getWidth(), expected.getWidth(), 1.0f);
    EXPECT_NEAR(popup->getHeight(), expected.getHeight(), 1.0f);

    // The press position goes along with the event, so the drag counts as 40 pixels upwards from
    // the start.
    const auto drag = Gui::mouseAt(surface, start.translated(0.0f, -40.0f), Gui::leftButton, 1, start);
    surface.mouseDrag(drag);
    header().swingTooltip.mouseDrag(drag.getEventRelativeTo(&knob));
    const auto up = Gui::mouseAt(surface, start.translated(0.0f, -40.0f), {}, 1, start);
    surface.mouseUp(up);
    header().swingTooltip.mouseUp(up.getEventRelativeTo(&knob));

    EXPECT_GT(swing.getValue(), before);
    // Press, drag and release together leave a single step, however far the value moved.
    EXPECT_EQ(host.steps(), std::vector<std::string> { "Swing" });
    EXPECT_EQ(header().swingTooltip.getBubble(), nullptr);
}

TEST_F(Header, TheSwingReferencePadShowsItsChoice)
{
    EXPECT_EQ(header().swingRef.value.getText(), "1/4");
    // Zero is the low end of the normalised range, here the choice "1/8". The label catches up on
    // the next tick.
    host.state().livePatterns.live.transport.swingRef.parameter->setValueNotifyingHost(0.0f);
    waitTicks();
    EXPECT_EQ(header().swingRef.value.getText(), "1/8");
}

TEST_F(Header, ThePresetArrowsStepThroughTheListWrappingAroundWithOneStepEach)
{
    auto& state = host.state();
    auto& list = state.getList();
    const auto count = (int) list.entries.size();
    // With only two presets the previous and the next one would be the same entry, and the test
    // could not tell the arrows apart.
    ASSERT_GT(count, 2);
    const auto nameAt = [&](int index) { return list.entries[(size_t) index].file.getFileNameWithoutExtension(); };
    const auto current = list.findCurrent();
    ASSERT_GE(current, 0);

    click(header().presetBrowser.previous.toggle);
    // The count is added before the modulo because -1 % count stays negative in C++. With 5
    // presets and the first one current, (0 + 5 - 1) % 5 = 4, the last.
    EXPECT_EQ(state.name, nameAt((current + count - 1) % count));
    waitTicks();
    EXPECT_EQ(header().presetBrowser.nameButton.name.label.getText(), state.name);

    // After the last preset comes the first.
    ASSERT_FALSE(state.loadFromFile(list.entries.back().file).is_null());
    click(header().presetBrowser.next.toggle);
    EXPECT_EQ(state.name, nameAt(0));
    // Loading the last preset from its file in between adds no step; only the two arrow clicks do.
    EXPECT_EQ(host.steps(), (std::vector<std::string> { "Prev Preset", "Next Preset" }));
}

TEST_F(Header, TheMakerLogoOpensTheAboutPopupAndASecondClickClosesIt)
{
    auto& logo = header().makerLogo.button.toggle;
    click(logo);
    waitTicks();
    auto* first = about();
    ASSERT_NE(first, nullptr);
    // 15 % to 85 % across and 10 % to 80 % down.
    EXPECT_EQ(header().aboutPopup.getBounds(), juce::Rectangle<int>(150, 100, 700, 700));
    EXPECT_EQ(first->version.getText(), "Version 1.1.0");

    // From here on the pointer in first must not be used, as this click removes the popup it
    // points to.
    click(logo);
    waitTicks();
    EXPECT_EQ(about(), nullptr);
    EXPECT_FALSE(host.state().params.aboutShown);

    // The backdrop closes it too, and the logo shows its normal picture again.
    click(logo);
    waitTicks();
    ASSERT_NE(about(), nullptr);
    auto* backdrop = header().aboutPopup.getBackdrop();
    ASSERT_NE(backdrop, nullptr);
    // The point lies left of and below the popup, which covers 150..850 across and 100..800 down.
    // Unlike the logo, the backdrop closes the popup without waiting for a tick.
    backdrop->mouseDown(Gui::mouseAt(*backdrop, { 20.0f, 950.0f }, Gui::leftButton));
    EXPECT_EQ(about(), nullptr);
    EXPECT_FALSE(host.state().params.aboutShown);
    waitTicks();
    // Odd indices are the "off" pictures, whether normal, hovered or pressed.
    EXPECT_EQ(header().makerLogo.button.display.getCurrentIndex() % 2, 1);
    EXPECT_TRUE(host.steps().empty());
}

TEST_F(Header, TheProductLogoShowsOnePictureWhateverTheMouseDoes)
{
    auto& display = header().productLogo.button.display;
    auto& toggle = header().productLogo.button.toggle;
    const auto& images = display.getImages();
    // The button still changes state, but as all six states name the same file, nothing visible
    // changes.
    for (const auto* picture : { &images.onNormal, &images.offNormal, &images.onHover, &images.offHover,
                                 &images.onDown, &images.offDown })
        EXPECT_EQ(picture->fileName, "VelorinLogo.png");

    toggle.mouseEnter(Gui::mouseAt(toggle, { 2.0f, 2.0f }));
    toggle.mouseDown(Gui::mouseAt(toggle, { 2.0f, 2.0f }, Gui::leftButton));
    EXPECT_EQ(display.getPicture(display.getCurrentIndex())->child != nullptr, true);
    toggle.mouseUp(Gui::mouseAt(toggle, { 2.0f, 2.0f }));
    EXPECT_TRUE(host.steps().empty());
}
} // namespace
