/*
 * Drives the value bubble that a press on a control shows, from the press through typing to its
 * removal. BubbleEditor plays the editor, which supplies bubbles and a long-press clock that the
 * tests set by hand. The Bubbles fixture calls the label's mouse handlers directly with made-up
 * events, while TypedBubbles sends clicks and keys through a headless window, so focus and
 * dispatch take part. Closing a field posts the bubble's removal to the message loop, so a test
 * has to pump messages before it looks at the result.
 */
#include "gui/tooltips/Holder.h"
#include "gui/tooltips/Label.h"
#include "gui/tooltips/ValueLabel.h"

#include "gui/gestures/LongPress.h"
#include "gui/sliders/TransparentSlider.h"
#include "tests/gui/popups/HeadlessWindow.h"
#include "tests/gui/support/ControlTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing::Gui;
using Kesh::Testing::pumpMessages;
using Kesh::Testing::pumpUntil;

// The editor's part for bubbles: it builds them, hosts them, and has its own long-press manager,
// whose view of the input the tests set (touch input needs a real window).
struct BubbleEditor : TestEditor, GUI::ToolTips::Holder, GUI::LongPress::Container
{
    // The three hooks read the fields at the time they are called, so a test can change touch,
    // fingers or now between two events and the next one sees the new state. They capture this, so
    // the editor has to stay at one address.
    BubbleEditor()
    {
        longPressManager.input.isTouch = [this](const juce::MouseEvent&) { return touch; };
        longPressManager.input.pressedSources = [this] { return touch ? fingers : 0; };
        longPressManager.input.nowMs = [this] { return now; };
    }

    // Gives a new ValueLabel on each call unless reuse is set. The fixtures' valueText() casts the
    // bubble to that type, so another class here would make it return null.
    juce::Component* createToolTip(const Parameters::Connector& connector) override
    {
        ++bubblesMade;
        if (reuse != nullptr)
            return reuse;
        return new GUI::ToolTips::ValueLabel(connector);
    }

    bool touch = false;
    // Reported as pressed only while touch is true; with the mouse the count is 0.
    int fingers = 1;
    // Milliseconds, moved only by the tests, so a long press can be checked at its exact limit
    // without waiting.
    juce::int64 now = 0;
    int bubblesMade = 0;
    // Set to a bubble already on show to act as a holder that hands out the same one twice.
    juce::Component* reuse = nullptr;
};

// The label is told about presses by hand here, so these tests need no window and no focus.
struct Bubbles : ::testing::Test
{
    Bubbles()
    {
        editor.addAndMakeVisible(knob);
        knob.setBounds(100, 200, 50, 50);
    }

    // The point is the centre of the 50 x 50 knob.
    juce::MouseEvent at(juce::ModifierKeys mods = leftButton, int clicks = 1) { return mouseAt(knob, { 25.0f, 25.0f }, mods, clicks); }

    // Null when no bubble is shown or when it is not a ValueLabel, so a test can ask at any moment
    // but has to check before it dereferences.
    GUI::Labels::ParamValue* valueText()
    {
        auto* bubble = dynamic_cast<GUI::ToolTips::ValueLabel*>(label.getBubble());
        return bubble != nullptr ? &bubble->valueText : nullptr;
    }

    // The order matters: the label is built from the knob and the parameter, so both come before
    // it and are destroyed after it.
    BubbleEditor editor;
    HostParameter host { "Cutoff", 0.5f };
    GUI::TransparentSlider knob { host.connector() };
    GUI::ToolTips::Label label { knob, host.connector() };
};

// The expected bounds follow from a 500 x 500 editor. The area's width of 0.06 gives 30 pixels,
// centred on the knob's middle at x 125, so the left edge is 125 - 15 = 110. The top is the knob's
// 200 less 0.08 x 500 = 40, which is 160.
TEST_F(Bubbles, APressShowsTheBubbleCentredAboveTheControlAndTheReleaseRemovesIt)
{
    label.mouseDown(at());
    auto* bubble = label.getBubble();
    ASSERT_NE(bubble, nullptr);
    auto* popup = bubble->getParentComponent();
    EXPECT_EQ(popup->getParentComponent(), &editor) << "shown over the editor";
    // Control (0.2, 0.4, 0.1, 0.1) of the editor; default area (0, -0.08, 0.06, 0.06).
    EXPECT_EQ(popup->getBounds(), juce::Rectangle<int>(110, 160, 30, 30));
    // Alpha 0: the backdrop is there but draws nothing over the editor.
    EXPECT_EQ(dynamic_cast<GUI::PopupComp*>(popup)->getBackdrop()->colour, juce::Colour(0x00000000u));
    EXPECT_EQ(valueText()->getText(), host.parameter.getCurrentValueAsText());

    label.mouseUp(at());
    EXPECT_EQ(label.getBubble(), nullptr);
}

TEST_F(Bubbles, AContextClickShowsNoBubble)
{
    // Both ways of asking for a context menu count, and neither the press nor the double click
    // that follows may open a bubble.
    for (auto mods : { rightButton, ctrlClick })
    {
        label.mouseDown(at(mods));
        EXPECT_EQ(label.getBubble(), nullptr);
        label.mouseDoubleClick(at(mods, 2));
        EXPECT_EQ(label.getBubble(), nullptr);
        label.mouseUp(at(mods));
    }
}

// In the same 500-pixel editor the area is 100 x 20 pixels. Centred on x 125 it starts at 75, and
// 0.1 x 500 = 50 pixels above the knob's top gives y 150.
TEST_F(Bubbles, TheLabelsOwnAreaReplacesTheHolders)
{
    label.area = { 0.0f, -0.1f, 0.2f, 0.04f };
    label.mouseDown(at());
    EXPECT_EQ(label.getBubble()->getParentComponent()->getBounds(), juce::Rectangle<int>(75, 150, 100, 20));
}

TEST_F(Bubbles, AHolderGivingTheShownBubbleAgainCausesNoReattach)
{
    label.mouseDown(at());
    auto* bubble = label.getBubble();
    // The backdrop serves as a witness: if the bubble were taken down and put up again, the popup
    // would no longer have the same one.
    auto* backdrop = dynamic_cast<GUI::PopupComp*>(bubble->getParentComponent())->getBackdrop();
    editor.reuse = bubble;
    label.mouseDown(at());
    EXPECT_EQ(label.getBubble(), bubble);
    EXPECT_EQ(dynamic_cast<GUI::PopupComp*>(bubble->getParentComponent())->getBackdrop(), backdrop);
    // Cleared so that the editor does not keep a pointer to a bubble that the label may remove.
    editor.reuse = nullptr;
}

TEST_F(Bubbles, ADoubleClickTypesIntoTheBubbleWhichStaysUntilTheFieldCloses)
{
    label.mouseDown(at());
    label.mouseUp(at());
    // A real double click arrives as press, release, press, double click and release, with a click
    // count of 2 from the second press on. The handlers are called in that order.
    label.mouseDown(at(leftButton, 2));
    label.mouseDoubleClick(at(leftButton, 2));
    ASSERT_NE(valueText(), nullptr);
    ASSERT_TRUE(valueText()->isEditing());
    label.mouseUp(at(leftButton, 2));
    ASSERT_NE(label.getBubble(), nullptr) << "a release while typing keeps the bubble";

    pumpMessages(10);
    auto* field = valueText()->getEditor();
    field->setText("0.25");
    field->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    // The removal is not immediate, so the test pumps until the bubble is gone, for 200 ms at
    // most.
    EXPECT_TRUE(pumpUntil([&] { return label.getBubble() == nullptr; }, 200)) << "removed shortly after typing";
    EXPECT_FLOAT_EQ(host.value(), 0.25f);
}

// Both halves slip something in between the key that ends the typing and the posted close: first
// the label's destruction, then a new press.
TEST_F(Bubbles, ThePostedCloseTouchesNeitherADeadLabelNorANewerBubble)
{
    {
        HostParameter other { "Mix", 0.5f };
        // Held by pointer so that it can be destroyed from inside the message loop.
        auto owned = std::make_unique<GUI::ToolTips::Label>(knob, other.connector());
        owned->showTextEditor();
        pumpMessages(10);
        // The field is open, so this release leaves the bubble in place and the cast below finds
        // it.
        owned->mouseUp(at());
        auto* text = dynamic_cast<GUI::ToolTips::ValueLabel*>(owned->getBubble())->valueText.getEditor();
        text->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        // Queued behind the Return, so it runs before the close that the Return posts.
        juce::MessageManager::callAsync([&] { owned.reset(); });
        // Long enough for the queued reset and the close behind it to run, while the other
        // parameter still exists.
        pumpMessages(30);
        EXPECT_EQ(owned, nullptr);
    }

    label.showTextEditor();
    pumpMessages(10);
    valueText()->getEditor()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    // Before the posted close runs, a new press shows a new bubble: that one stays.
    juce::Component* newer = nullptr;
    juce::MessageManager::callAsync([&] {
        label.mouseDown(at());
        newer = label.getBubble();
    });
    // The queued lambda writes to the local newer, so it has to run before the test returns.
    pumpMessages(50);
    EXPECT_NE(newer, nullptr);
    // Checked after the close had its turn: a close that removed whatever bubble was current would
    // leave null here.
    EXPECT_EQ(label.getBubble(), newer);
}

// The editor in a window, the user's input going through the window's own dispatch.
struct TypedBubbles : ::testing::Test
{
    TypedBubbles()
    {
        for (auto* knob : { &*cutoffKnob, &mixKnob })
            editor.addAndMakeVisible(knob);
        cutoffKnob->setBounds(100, 200, 50, 50);
        mixKnob.setBounds(300, 200, 50, 50);
    }

    // Dereferences cutoffLabel, so it may be called only while that optional holds a label.
    GUI::Labels::ParamValue* valueText()
    {
        auto* bubble = dynamic_cast<GUI::ToolTips::ValueLabel*>(cutoffLabel->getBubble());
        return bubble != nullptr ? &bubble->valueText : nullptr;
    }

    // The window comes last because it is built on the editor, and so it is torn down first.
    BubbleEditor editor;
    HostParameter cutoff { "Cutoff", 0.5f };
    HostParameter mix { "Mix", 0.5f };
    // Optional, with the label below, so that a case can destroy the control in mid-typing and the
    // loop can build it again.
    std::optional<GUI::TransparentSlider> cutoffKnob { std::in_place, cutoff.connector() };
    std::optional<GUI::ToolTips::Label> cutoffLabel { std::in_place, *cutoffKnob, cutoff.connector() };
    GUI::TransparentSlider mixKnob { mix.connector() };
    GUI::ToolTips::Label mixLabel { mixKnob, mix.connector() };
    Testing::HeadlessWindow window { editor };
};

// Each case opens the field by a double click, types 0.25 over 0.5 and closes it in its own way.
// The outcome has to be the same throughout: one begin and end pair, one undo step, and the other
// control still at 0.5.
TEST_F(TypedBubbles, ATypedValueIsWrittenOnceWithItsUndoStepHoweverTheBubbleCloses)
{
    struct Case
    {
        const char* how;
        // Takes the fixture as an argument, so the table's lambdas need no captures.
        std::function<void(TypedBubbles&)> close;
    };
    const std::vector<Case> cases {
        { "Return", [](TypedBubbles& f) { f.window.key(juce::KeyPress::returnKey); } },
        { "a click elsewhere in the editor", [](TypedBubbles& f) { f.window.click({ 20.0f, 450.0f }); } },
        { "a right-click elsewhere", [](TypedBubbles& f) { f.window.click({ 20.0f, 450.0f }, rightButton); } },
        { "a click on another control", [](TypedBubbles& f) { f.window.click(f.window.centreOf(f.mixKnob)); } },
        { "a new bubble for the control", [](TypedBubbles& f) { f.cutoffLabel->showTextEditor(); } },
        { "the control going", [](TypedBubbles& f) {
             // The label refers to the knob, so it goes first.
             f.cutoffLabel.reset();
             f.cutoffKnob.reset();
         } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        // Lets a case that removed the control be followed by another one, with the same bounds as
        // in the constructor.
        if (! cutoffKnob.has_value())
        {
            cutoffKnob.emplace(cutoff.connector());
            editor.addAndMakeVisible(*cutoffKnob);
            cutoffKnob->setBounds(100, 200, 50, 50);
            cutoffLabel.emplace(*cutoffKnob, cutoff.connector());
        }
        // Starts each case away from 0.25, or a value that was never written would pass as left
        // over from the case before.
        cutoff.parameter.setValueNotifyingHost(0.5f);
        pumpMessages(30);
        window.doubleClick(window.centreOf(*cutoffKnob));
        ASSERT_TRUE(pumpUntil([&] { return valueText() != nullptr && valueText()->isEditing(); }, 500));
        // After the double-click's own gestures and steps on the knob.
        cutoff.gestures.clear();
        // Undo steps pile up over the cases, so only those added from here on are compared.
        const auto stepsBefore = editor.steps().size();
        pumpMessages(10);
        window.type("0.25");
        EXPECT_EQ(valueText()->getEditor()->getText(), "0.25") << "the field has the focus";

        c.close(*this);
        pumpMessages(50);

        EXPECT_FLOAT_EQ(cutoff.value(), 0.25f);
        EXPECT_EQ(cutoff.gestures, (std::vector<std::string> { "begin", "end" })) << "written once";
        // The steps past stepsBefore must be exactly one, named after the parameter.
        const auto steps = editor.steps();
        EXPECT_EQ(std::vector<std::string>(steps.begin() + (long) stepsBefore, steps.end()),
                  std::vector<std::string> { "Cutoff" });
        EXPECT_FLOAT_EQ(mix.value(), 0.5f) << "a click that closes a bubble reaches nothing beneath";
        // The case that asks for a new bubble leaves a fresh field open. Escape ends it so that
        // the next double click starts from a closed bubble.
        if (cutoffLabel.has_value() && valueText() != nullptr && valueText()->isEditing())
            window.key(juce::KeyPress::escapeKey);
        pumpMessages(30);
    }
}

// TestEditor alone is no Holder, so the label finds nobody to build its bubble and both events
// have to pass without effect.
TEST(BubblesWithoutHolder, NothingShowsAndADoubleClickDoesNothing)
{
    TestEditor editor;
    HostParameter host { "Cutoff", 0.5f };
    GUI::TransparentSlider knob(host.connector());
    editor.addAndMakeVisible(knob);
    GUI::ToolTips::Label label(knob, host.connector());
    label.mouseDown(mouseAt(knob, { 1.0f, 1.0f }, leftButton));
    label.mouseDoubleClick(mouseAt(knob, { 1.0f, 1.0f }, leftButton, 2));
    EXPECT_EQ(label.getBubble(), nullptr);
}

// The press happens at time 0. A tick at 499 ms must do nothing and one at 500 ms must open the
// field, so the limit itself counts as long enough.
TEST_F(Bubbles, OnTouchALongPressOpensTheFieldAndADoubleTapResets)
{
    editor.touch = true;
    host.parameter.setValueNotifyingHost(0.9f);

    label.mouseDown(at());
    ASSERT_NE(label.getBubble(), nullptr);
    editor.now = 499;
    // Called by hand in place of the timer, so that the check runs at the chosen time.
    editor.longPressManager.tick();
    EXPECT_FALSE(valueText()->isEditing());
    editor.now = 500;
    editor.longPressManager.tick();
    ASSERT_NE(valueText(), nullptr);
    EXPECT_TRUE(valueText()->isEditing()) << "held still for 0.5 s";
    valueText()->getEditor()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    pumpMessages(30);

    // Drops what came before, so the one begin and end pair below belongs to the reset from 0.9 to
    // 0.5.
    host.gestures.clear();
    label.mouseDoubleClick(at(leftButton, 2));
    EXPECT_FLOAT_EQ(host.value(), 0.5f) << "reset to the default";
    EXPECT_EQ(host.gestures, (std::vector<std::string> { "begin", "end" }));
    EXPECT_TRUE(valueText() == nullptr || ! valueText()->isEditing()) << "no typing field";
}

// The drags go from x 25 to 30 and then to 31. Distance is measured from the point of the press,
// which the events carry along, and not from the previous drag.
TEST_F(Bubbles, OnTouchMovingMoreThanFivePixelsCancelsTheLongPress)
{
    editor.touch = true;
    label.mouseDown(at());
    const juce::Point<float> down { 25.0f, 25.0f };
    label.mouseDrag(mouseAt(knob, down.translated(5.0f, 0.0f), leftButton, 1, down));
    EXPECT_TRUE(editor.longPressManager.timer->isTimerRunning()) << "five pixels still count as still";
    label.mouseDrag(mouseAt(knob, down.translated(6.0f, 0.0f), leftButton, 1, down));
    EXPECT_FALSE(editor.longPressManager.timer->isTimerRunning());
    label.mouseUp(at());
    EXPECT_EQ(label.getBubble(), nullptr);
}
} // namespace
