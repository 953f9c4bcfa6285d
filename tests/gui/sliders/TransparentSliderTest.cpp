#include "gui/sliders/TransparentSlider.h"

#include "framework/parameters/DefaultGesture.h"
#include "tests/gui/support/ControlTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing::Gui;
using Strings = std::vector<std::string>;

// Half-way across the 40 pixel width, but at 300 of 400 in height, which leaves room above: a 250
// pixel drag stays inside the slider, while one of 400 ends outside at y = -100.
constexpr juce::Point<float> centre { 20.0f, 300.0f };

// A mouse gesture on the slider: a press at the centre, drags to points `up` pixels above it, and
// a release at the last one; each with its buttons and the keys held meanwhile.
struct Gesture
{
    // Distances are measured from the press, not from the previous point: 100 then 250 ends 250
    // pixels up. Left empty, the gesture is a plain click.
    std::vector<float> up;
    juce::ModifierKeys pressMods = leftButton;
    juce::ModifierKeys releaseMods = leftButton;
    int heldKeys = 0;
    // False leaves the drag open, for tests that go on from the middle of a gesture.
    bool release = true;
};

void play(GUI::TransparentSliderBase& slider, const Gesture& g)
{
    // Keys count as held until `play` returns, so a gesture left open continues with no key down.
    const HeldKeys held(g.heldKeys);
    slider.mouseDown(mouseAt(slider, centre, g.pressMods, 1, centre));
    // Without drags this stays at the press point, so the release reports no movement.
    auto last = centre;
    for (auto pixels : g.up)
    {
        last = centre.translated(0.0f, -pixels);
        slider.mouseDrag(mouseAt(slider, last, g.pressMods, 1, centre));
    }
    if (g.release)
        slider.mouseUp(mouseAt(slider, last, g.releaseMods, 1, centre));
}

struct Sliders : ::testing::Test
{
    // Starts at 0 while the default stays 0.5, so a reset to the default can be told from no
    // change. Clearing removes this write from the recorded values, which later tests count.
    Sliders() { host.parameter.setValueNotifyingHost(0.0f); host.values.clear(); }

    // The caller owns the slider and must drop it before the fixture goes, since its popup
    // callback captures the fixture.
    std::unique_ptr<GUI::TransparentSlider> makeSlider(const Parameters::Connector& connector)
    {
        auto slider = std::make_unique<GUI::TransparentSlider>(connector);
        editor.addAndMakeVisible(*slider);
        slider->setBounds(0, 0, 40, 400);
        slider->onPopupClick = [this] { ++popupClicks; };
        return slider;
    }

    TestEditor editor;
    HostParameter host { "Level", 0.5f };
    int popupClicks = 0;
};

TEST_F(Sliders, EachMouseGestureSetsTheValueFramesOneHostGestureAndRecordsItsSteps)
{
    struct Case
    {
        const char* what;
        Gesture gesture;
        float value;
        Strings gestures;
        Strings steps;
        int popupClicks = 0;
    };
    const Strings bracket { "begin", "end" };
    // Expected values are pixels / 250, limited to 1: 125 gives 0.5 and 400 would give 1.6 but
    // stops at 1. Shift stretches the range to 750 pixels, so 250 gives a third. An Alt-click
    // still brackets its write for the host but leaves no undo step, and a menu click ignores the
    // drag that follows it.
    const std::vector<Case> cases {
        { "a drag of 250 pixels up covers the range", { { 100.0f, 250.0f } }, 1.0f, bracket, { "Level" } },
        { "with Shift three times finer", { { 250.0f }, leftButton, leftButton, juce::ModifierKeys::shiftModifier }, 1.0f / 3.0f, bracket, { "Level" } },
        { "beyond the range it stops at the end", { { 400.0f } }, 1.0f, bracket, { "Level" } },
        { "a press and release without movement still records", { {} }, 0.0f, bracket, { "Level" } },
        { "Alt-click resets to the default and records nothing", { {}, leftButton, leftButton, juce::ModifierKeys::altModifier }, 0.5f, bracket, {} },
        { "a right click only asks for the menu", { { 100.0f }, rightButton, rightButton }, 0.0f, {}, {}, 1 },
        { "a Ctrl click only asks for the menu", { { 100.0f }, ctrlClick, ctrlClick }, 0.0f, {}, {}, 1 },
        { "a drag released with the right button down still ends", { { 125.0f }, leftButton, rightButton }, 0.5f, bracket, { "Level" } },
    };

    for (const auto& c : cases)
    {
        TestEditor e;
        HostParameter p { "Level", 0.5f };
        // Set before the slider is built, because the slider takes its starting value from the
        // parameter at construction.
        p.parameter.setValueNotifyingHost(0.0f);
        GUI::TransparentSlider slider(p.connector());
        e.addAndMakeVisible(slider);
        slider.setBounds(0, 0, 40, 400);
        int popups = 0;
        slider.onPopupClick = [&] { ++popups; };

        play(slider, c.gesture);

        EXPECT_NEAR(p.value(), c.value, 1e-4) << c.what;
        EXPECT_EQ(p.gestures, c.gestures) << c.what;
        EXPECT_EQ(e.steps(), c.steps) << c.what;
        EXPECT_EQ(popups, c.popupClicks) << c.what;
        EXPECT_EQ(e.undo.depth, 0) << c.what << ": no transaction is left open";
        EXPECT_FALSE(slider.isDragging()) << c.what;
    }
}

TEST_F(Sliders, AnOrdinaryDragWritesThePressValueEachStepAndTheFinalValue)
{
    auto slider = makeSlider(host.connector());
    play(*slider, { { 50.0f, 100.0f } });
    // Press, two drags and release make four writes: 0, 50 / 250 = 0.2, 100 / 250 = 0.4 and 0.4
    // again. A wrong count stops the test here, before the elements are read.
    ASSERT_EQ(host.values.size(), 4u);
    EXPECT_NEAR(host.values[0], 0.0f, 1e-6);
    EXPECT_NEAR(host.values[1], 0.2f, 1e-4);
    EXPECT_NEAR(host.values[2], 0.4f, 1e-4);
    EXPECT_NEAR(host.values[3], 0.4f, 1e-4);
}

TEST_F(Sliders, ASliderDestroyedDuringADragClosesItsGestureAndItsTransaction)
{
    auto slider = makeSlider(host.connector());
    play(*slider, { { 100.0f }, leftButton, leftButton, 0, false });
    ASSERT_TRUE(slider->isGestureActive());
    // Destruction stands in for the missing release: it has to end the host gesture and close the
    // undo transaction, or later edits would be caught in the open one.
    slider.reset();

    EXPECT_EQ(host.gestures, (Strings { "begin", "end" }));
    EXPECT_EQ(editor.steps(), Strings { "Level" });
    EXPECT_EQ(editor.undo.depth, 0);

    // Later edits are recorded as usual.
    auto next = makeSlider(host.connector());
    play(*next, { { 50.0f } });
    // Two steps with the same name show that the second drag is not merged into the first.
    EXPECT_EQ(editor.steps(), (Strings { "Level", "Level" }));
}

TEST_F(Sliders, HoldingAltMidDragShowsTheDefaultAndLettingGoReturnsToTheDraggedValue)
{
    auto slider = makeSlider(host.connector());
    play(*slider, { { 100.0f }, leftButton, leftButton, 0, false });
    EXPECT_NEAR(host.value(), 0.4f, 1e-4);

    // The left button flag stays set beside Alt because the drag is still going on; the next call
    // drops Alt alone.
    slider->modifierKeysChanged(juce::ModifierKeys(juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier));
    EXPECT_NEAR(host.value(), 0.5f, 1e-4);
    slider->modifierKeysChanged(leftButton);
    EXPECT_NEAR(host.value(), 0.4f, 1e-4);

    slider->mouseUp(mouseAt(*slider, centre.translated(0.0f, -100.0f), leftButton, 1, centre));
    // The detour to the default adds no step of its own; the whole drag remains one.
    EXPECT_EQ(editor.steps(), Strings { "Level" });
}

TEST_F(Sliders, ALocalParameterGetsItsValueAndGestureButNoUndoStep)
{
    struct Local : Parameters::DefaultGesture
    {
        float getValue() const override { return value; }
        void setValueNotifyingHost(float v) override { value = v; }
        // Counts the call, then passes it to the base class, which tracks whether a gesture is
        // active.
        void beginGesture() override { ++begins; DefaultGesture::beginGesture(); }
        float value = 0.0f;
        int begins = 0;
    } local;
    auto slider = makeSlider(Parameters::Connector(local));
    play(*slider, { { 125.0f } });
    EXPECT_NEAR(local.value, 0.5f, 1e-4);
    EXPECT_EQ(local.begins, 1);
    EXPECT_FALSE(local.isGestureActive());
    EXPECT_EQ(editor.steps(), Strings {});
}

TEST_F(Sliders, AHostChangeMovesTheSliderWithinATickWithoutWritingBack)
{
    int changes = 0;
    GUI::TransparentSlider slider(host.connector(), [&] { ++changes; });
    EXPECT_EQ(changes, 1) << "it takes the parameter's value at construction";
    host.parameter.setValueNotifyingHost(0.75f);
    // Removes the host's own write, so a value found later could come only from the slider writing
    // back.
    host.values.clear();

    EXPECT_TRUE(Kesh::Testing::pumpUntil([&] { return slider.getValue() == 0.75; }, 200));
    // One call at construction and one for the host's change; a repeated callback for the same
    // value would raise the count.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(host.values.empty());
    EXPECT_TRUE(host.gestures.empty());
}

TEST_F(Sliders, TheWheelMovesNothingAndOpensNoGesture)
{
    auto slider = makeSlider(host.connector());
    // The wheel is turned along y by 0.5 while the slider stands at 0, so a rise would show in the
    // value.
    juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };
    slider->mouseWheelMove(mouseAt(*slider, centre), wheel);
    EXPECT_EQ(slider->getValue(), 0.0);
    EXPECT_TRUE(host.gestures.empty());
    EXPECT_TRUE(host.values.empty());
    EXPECT_EQ(editor.undo.depth, 0);
}

TEST_F(Sliders, ASidewaysSliderRisesToTheRight)
{
    GUI::TransparentSliderHorizontal slider(host.connector());
    editor.addAndMakeVisible(slider);
    slider.setBounds(0, 0, 400, 40);
    const juce::Point<float> start { 100.0f, 20.0f };
    slider.mouseDown(mouseAt(slider, start, leftButton, 1, start));
    // 125 pixels to the right give 0.5 although the slider is 400 wide: the scale is the same 250
    // pixels as for the upright one.
    slider.mouseDrag(mouseAt(slider, start.translated(125.0f, 0.0f), leftButton, 1, start));
    slider.mouseUp(mouseAt(slider, start.translated(125.0f, 0.0f), leftButton, 1, start));
    EXPECT_NEAR(host.value(), 0.5f, 1e-4);
    EXPECT_EQ(slider.getConnector().getName(), "Level");
}
} // namespace
