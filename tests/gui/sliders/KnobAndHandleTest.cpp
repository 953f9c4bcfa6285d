/*
 * Checks that rotary knobs and slider handles draw the parameter's value in the right place and
 * pass drags on to it. Small SVG pictures are registered once for the fixture's tests, so a
 * picture's position can be found by probing pixels or reading child bounds. Values go in either
 * from the host side, after which the picture follows, or by mouse events on the inner slider,
 * after which the parameter and undo steps are read. A last test, outside the fixture, counts the
 * editor updates that a slider's writes cause.
 */
#include "gui/sliders/RotaryKnob.h"
#include "gui/sliders/SliderHandles.h"
#include "gui/sliders/UpdateParamConnector.h"

#include "tests/gui/support/ControlTestSupport.h"
#include "tests/gui/support/GuiTesting.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing::Gui;
using Kesh::Testing::pumpUntil;

// A pointer: a white bar from the centre straight up on black, 100 x 100.
constexpr const char* pointer = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">
  <rect x="0" y="0" width="100" height="100" fill="#000000"/><rect x="45" y="0" width="10" height="50" fill="#ffffff"/></svg>)";
constexpr const char* block = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10" width="10" height="10">
  <rect x="0" y="0" width="10" height="10" fill="#ff0000"/></svg>)";

struct Knobs : ::testing::Test
{
    // Runs once before the first test of the fixture. The pictures must be registered before a
    // control asks for them by file name.
    static void SetUpTestSuite()
    {
        Kesh::Testing::registerFixture("TestPointer.svg", pointer);
        Kesh::Testing::registerFixture("TestHandle.svg", block);
    }

    // The threshold leaves room for smoothing of the turned picture while still telling the white
    // bar from the black ground.
    bool isWhite(const juce::Image& image, juce::Point<float> p)
    {
        return image.getPixelAt(juce::roundToInt(p.x), juce::roundToInt(p.y)).getBrightness() > 0.9f;
    }

    // Where the pointer's tip region lies for a value: 30 pixels from the centre, turned.
    juce::Point<float> tipAt(float value)
    {
        // Angles run clockwise from straight up, and y grows downwards, hence sine for x and a
        // subtracted cosine for y. With angles from -120 to 120, the value 0.5 gives 0 degrees and
        // the point (50, 20), while 0 gives about (24, 65).
        const auto radians = juce::degreesToRadians(GUI::knobStartAngle + (GUI::knobEndAngle - GUI::knobStartAngle) * value);
        return { 50.0f + 30.0f * std::sin(radians), 50.0f - 30.0f * std::cos(radians) };
    }

    TestEditor editor;
    HostParameter host { "Cutoff", 0.5f };
};

TEST_F(Knobs, ThePictureTurnsFromMinus120To120DegreesAndIsUprightAtMidRange)
{
    GUI::RotaryKnob knob(host.connector(), { "TestPointer.svg" });
    editor.addAndMakeVisible(knob);
    knob.setBounds(0, 0, 100, 100);

    // These fractions are exact in binary, so the slider's value can be compared with == below.
    for (const float value : { 0.5f, 0.0f, 1.0f, 0.25f })
    {
        host.parameter.setValueNotifyingHost(value);
        ASSERT_TRUE(pumpUntil([&] { return knob.slider.getValue() == (double) value; }, 200)) << "within a tick";
        const auto image = knob.createComponentSnapshot(knob.getLocalBounds(), true);
        EXPECT_TRUE(isWhite(image, tipAt(value))) << value;
        // A quarter of the range further on is 60 degrees away, well clear of a bar 10 pixels
        // wide. This catches a picture that is white all over, which the first probe would accept.
        EXPECT_FALSE(isWhite(image, tipAt(value + 0.25f))) << value;
    }
    EXPECT_TRUE(host.gestures.empty()) << "following the host writes nothing back";
}

TEST_F(Knobs, ADragOnTheKnobTurnsItThroughItsSlider)
{
    // Starting from 0 rather than the default 0.5 makes the drag cover the whole range.
    host.parameter.setValueNotifyingHost(0.0f);
    GUI::KnobWithBackground knob(host.connector(), { "TestHandle.svg" }, { "TestPointer.svg" });
    editor.addAndMakeVisible(knob);
    knob.setBounds(0, 0, 100, 100);
    EXPECT_EQ(knob.knob.slider.getBounds(), knob.getLocalBounds());
    EXPECT_EQ(knob.knob.display.getBounds(), knob.getLocalBounds());
    EXPECT_EQ(knob.getIndexOfChildComponent(&knob.knob), 1) << "the knob lies over its background";

    auto& slider = knob.knob.slider;
    slider.mouseDown(mouseAt(slider, { 50.0f, 50.0f }, leftButton));
    // From y = 50 to y = -200 is 250 pixels up, the full range. The drag goes on counting outside
    // the knob's bounds.
    slider.mouseDrag(mouseAt(slider, { 50.0f, -200.0f }, leftButton, 1, juce::Point<float> { 50.0f, 50.0f }));
    slider.mouseUp(mouseAt(slider, { 50.0f, -200.0f }, leftButton, 1, juce::Point<float> { 50.0f, 50.0f }));
    EXPECT_EQ(host.value(), 1.0f);
    EXPECT_EQ(editor.steps(), std::vector<std::string> { "Cutoff" });
}

TEST_F(Knobs, HandlesRideTheirTrackWithTheParameter)
{
    GUI::VerticalSliderHandle vertical(host.connector(), { "TestHandle.svg" });
    GUI::HorizontalSliderHandle horizontal(host.connector(), { "TestHandle.svg" });
    editor.addAndMakeVisible(vertical);
    editor.addAndMakeVisible(horizontal);
    struct Case
    {
        float value;
        int verticalY;
        int horizontalX;
    };
    // The square picture is scaled to the track's 20 pixel width, leaving 200 - 20 = 180 pixels of
    // travel. The vertical handle has its zero at the bottom, so y is 180 * (1 - value); the
    // horizontal one has x = 180 * value.
    for (const auto& c : { Case { 0.0f, 180, 0 }, Case { 1.0f, 0, 180 }, Case { 0.5f, 90, 90 } })
    {
        host.parameter.setValueNotifyingHost(c.value);
        vertical.setBounds(0, 0, 20, 200);
        horizontal.setBounds(0, 0, 200, 20);
        // From the second case on the bounds are unchanged, and JUCE then skips `resized`. Calling
        // it here places the handles for the new value without waiting for messages.
        vertical.resized();
        horizontal.resized();
        const auto* verticalImage = vertical.getChildComponent(0);
        const auto* horizontalImage = horizontal.getChildComponent(0);
        EXPECT_EQ(verticalImage->getBounds(), juce::Rectangle<int>(0, c.verticalY, 20, 20)) << c.value;
        EXPECT_EQ(horizontalImage->getBounds(), juce::Rectangle<int>(c.horizontalX, 0, 20, 20)) << c.value;
    }
    EXPECT_EQ(horizontal.slider.getBounds(), horizontal.getLocalBounds());
    EXPECT_EQ(horizontal.getChildComponent(1), &horizontal.slider) << "the slider lies over the picture";

    // The last case left the handle at 90, so reaching 180 without a call to `resized` shows that
    // it follows the host by itself.
    host.parameter.setValueNotifyingHost(0.0f);
    EXPECT_TRUE(pumpUntil([&] { return vertical.getChildComponent(0)->getY() == 180; }, 200)) << "a host change moves it";
}

// The connector's update survives the slider's own plain copy of it.
TEST(UpdatingControls, ASliderOnAnUpdateConnectorAsksTheEditorToUpdateOnEveryWrite)
{
    TestEditor editor;
    HostParameter host { "Swing", 0.0f };
    // Stands between slider and editor: the connector is given this panel and has to reach the
    // editor through its parent. It is declared before the slider so that it outlives it.
    juce::Component panel;
    editor.addAndMakeVisible(panel);
    GUI::TransparentSlider slider(GUI::UpdateParamConnector(panel, host.connector()));
    panel.addAndMakeVisible(slider);
    slider.setBounds(0, 0, 20, 400);

    slider.mouseDown(mouseAt(slider, { 10.0f, 300.0f }, leftButton));
    slider.mouseDrag(mouseAt(slider, { 10.0f, 200.0f }, leftButton, 1, juce::Point<float> { 10.0f, 300.0f }));
    slider.mouseUp(mouseAt(slider, { 10.0f, 200.0f }, leftButton, 1, juce::Point<float> { 10.0f, 300.0f }));
    EXPECT_EQ(editor.updates, 3) << "press, drag and release each wrote once";

    // The parent link is cut after the connector was made, so the write below must go by where the
    // panel is now, not where it was at construction.
    editor.removeChildComponent(&panel);
    slider.getConnector().setValueNotifyingHost(0.1f);
    EXPECT_EQ(editor.updates, 3) << "a component outside the editor updates nothing";
}
} // namespace
