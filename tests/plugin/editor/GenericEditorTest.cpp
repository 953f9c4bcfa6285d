/*
 * Tests an editor that is generated from a processor's parameters: which control a parameter gets,
 * where its cell sits, and how values travel between the two. A test adds parameters to a
 * BareProcessor and then builds as much of the editor as it needs, from a lone display up to the
 * whole Editor. Changes are made from both ends, through the control and through the parameter.
 * What arrives by message is awaited with pumpUntil() and a time limit, so these tests have to run
 * on the message thread. Displays and counters are declared after the processor, so they go before
 * the parameters they watch.
 */
#include "EditorFixture.h"

#include "plugin/editor/generic/Displays.h"
#include "plugin/editor/generic/GenericEditor.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace Kesh::Testing::Editors
{
namespace
{
using namespace Kesh::GUI::GenericEditor;

// Takes the base class because JUCE's concrete parameter classes override getValue() as a private
// method; through the base the call is allowed and gives the normalised value, 0 to 1.
float valueOf(const juce::AudioProcessorParameter& parameter)
{
    return parameter.getValue();
}

// Goes through the base class for the same access reason as valueOf(). The value is normalised,
// and 100 is the longest text asked for.
juce::String textOf(const juce::AudioProcessorParameter& parameter, float value)
{
    return parameter.getText(value, 100);
}

// Builds an event to hand straight to a component's mouse handler, so no window or real pointer is
// involved. The press position is fixed at (50, 50) whatever the position argument says, so a drag
// has to start there to be consistent.
juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position, bool dragged = false,
                         juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, { 50.0f, 50.0f }, now, 1, dragged };
}

// Columns are the width divided by 100, rounded down but at least one; the height is the number of
// rows needed for nine cells, times 100.
TEST(GenericEditorLayout, ColumnsOfHundredPixelsAndPanelHeightFollowTheWidth)
{
    BareProcessor processor;
    for (int i = 0; i < 9; ++i)
        processor.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "P" + juce::String(i), 1 },
                                                                  "P" + juce::String(i), 0.0f, 1.0f, 0.5f));
    ScrollableParameters scrollable(processor);
    auto& panel = scrollable.getPanel();

    struct Case
    {
        int width, columns, panelHeight;
    };
    // For 350 pixels: 3 columns, 9 / 3 = 3 rows, height 300. 99 pixels would give no column and is
    // raised to one, hence 900. With 200 pixels the ninth cell starts a fifth row, hence 500.
    for (const auto& c : { Case { 350, 3, 300 }, Case { 99, 1, 900 }, Case { 1000, 10, 100 }, Case { 200, 2, 500 } })
    {
        SCOPED_TRACE(c.width);
        scrollable.setSize(c.width, 250);
        EXPECT_EQ(panel.getHeight(), c.panelHeight);
        // The panel keeps the full width even when it is taller than the 250 pixels on view, so
        // scrolling takes nothing from the columns.
        EXPECT_EQ(panel.getWidth(), c.width);
        // Stops here on a wrong count, since the loop below indexes nine rows.
        ASSERT_EQ(panel.rows.size(), 9u);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(panel.rows[(size_t) i]->getBounds(),
                      juce::Rectangle<int>((i % c.columns) * 100, (i / c.columns) * 100, 100, 100));
    }
}

// The choice depends on the number of steps and on how many value strings come with them. Two
// steps give a switch. Twelve steps give a choice list with 12 or 11 strings but a slider with 5,
// and the integer stays a slider in spite of its 25 values.
TEST(GenericEditorCells, ControlFollowsTheParameterKind)
{
    BareProcessor processor;
    auto& boolean = processor.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "Bool", 1 }, "Bool", false));
    auto& twoStep = processor.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID { "Two", 1 }, "Two",
                                                                                 juce::StringArray { "Sync", "Free" }, 0));
    auto& twelve = processor.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID { "Key", 1 }, "Key", numbered(12), 0));
    auto& fewStrings = processor.add(std::make_unique<ShapedParameter>("Few", 12, numbered(5)));
    auto& nearlyAsMany = processor.add(std::make_unique<ShapedParameter>("Near", 12, numbered(11)));
    auto& continuous = processor.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "Float", 1 }, "Float", 0.0f, 1.0f, 0.5f));
    auto& integer = processor.add(std::make_unique<juce::AudioParameterInt>(juce::ParameterID { "Int", 1 }, "Int", -12, 12, 0));

    struct Case
    {
        juce::AudioProcessorParameter* parameter;
        const char* kind;
    };
    for (const auto& c : { Case { &boolean, "switch" }, Case { &twoStep, "switch" }, Case { &twelve, "choice" },
                           Case { &fewStrings, "slider" }, Case { &nearlyAsMany, "choice" }, Case { &continuous, "slider" },
                           Case { &integer, "slider" } })
    {
        SCOPED_TRACE(c.parameter->getName(100));
        const auto display = createDisplay(*c.parameter);
        // Held as a juce::String so that the comparison below is by text and not by pointer;
        // "none" makes an unexpected display type readable in the failure.
        const juce::String kind = dynamic_cast<SwitchDisplay*>(display.get()) != nullptr   ? "switch"
                                  : dynamic_cast<ChoiceDisplay*>(display.get()) != nullptr ? "choice"
                                  : dynamic_cast<SliderDisplay*>(display.get()) != nullptr ? "slider"
                                                                                           : "none";
        EXPECT_EQ(kind, c.kind);
    }
}

TEST(GenericEditorCells, EveryAutomatableParameterGetsANamedCellInOrder)
{
    BareProcessor processor;
    processor.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "A", 1 }, "First", 0.0f, 1.0f, 0.5f));
    // The last argument makes this parameter non-automatable. It stands between the other two, so
    // a row's index is not the parameter's index in the processor: rows[1] is the third parameter.
    processor.add(std::make_unique<ShapedParameter>("Hidden", 0x7fffffff, juce::StringArray {}, false));
    processor.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "B", 1 }, "Second", true));

    Editor editor(processor);
    const auto& rows = editor.parameters.getPanel().rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->label.getText(), "First");
    EXPECT_EQ(rows[1]->label.getText(), "Second");
    EXPECT_EQ(editor.getWidth(), 400);
    EXPECT_EQ(editor.getHeight(), 300);
    EXPECT_TRUE(editor.isResizable());
}

// The name takes the bottom 20 of the 100 pixels and the holder the 80 above. The control's own
// bounds are relative to the holder, which it has to fill.
TEST(GenericEditorCells, CellPutsTheControlAboveTheName)
{
    BareProcessor processor;
    auto& parameter = processor.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "A", 1 }, "A", 0.0f, 1.0f, 0.5f));
    Parameter cell(processor, parameter);
    cell.setSize(100, 100);
    EXPECT_EQ(cell.holder.getBounds(), juce::Rectangle<int>(0, 0, 100, 80));
    EXPECT_EQ(cell.label.getBounds(), juce::Rectangle<int>(0, 80, 100, 20));
    ASSERT_NE(cell.holder.getContent(), nullptr);
    EXPECT_EQ(cell.holder.getContent()->getBounds(), juce::Rectangle<int>(0, 0, 100, 80));
}

TEST(GenericEditorSwitch, ButtonsShowAndSetTheTwoValues)
{
    BareProcessor processor;
    auto& parameter = processor.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "B", 1 }, "B", false));
    SwitchDisplay display(parameter);
    display.setSize(100, 80);

    EXPECT_EQ(display.onButton.getButtonText(), textOf(parameter, 1.0f));
    EXPECT_EQ(display.offButton.getButtonText(), textOf(parameter, 0.0f));
    EXPECT_EQ(display.onButton.getBounds(), juce::Rectangle<int>(0, 0, 100, 40));
    EXPECT_EQ(display.offButton.getBounds(), juce::Rectangle<int>(0, 40, 100, 40));
    EXPECT_FALSE(display.onButton.getToggleState());
    EXPECT_TRUE(display.offButton.getToggleState());

    GestureCounter counter(parameter);
    // triggerClick() posts a message instead of clicking at once, so nothing has changed yet when
    // it returns and the new value must be awaited.
    display.onButton.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return valueOf(parameter) == 1.0f; }, 1000));
    EXPECT_GE(counter.values, 1);
    // Waited for separately: the buttons follow the parameter, and may do so later than the value
    // itself changes.
    ASSERT_TRUE(pumpUntil([&] { return display.onButton.getToggleState(); }, 1000));
    EXPECT_FALSE(display.offButton.getToggleState());

    // A change from elsewhere (the host) shows too.
    parameter.setValueNotifyingHost(0.0f);
    // Both buttons are tested in one condition, so a moment in which both or neither are lit does
    // not count as done.
    EXPECT_TRUE(pumpUntil([&] { return display.offButton.getToggleState() && ! display.onButton.getToggleState(); }, 1000));
}

TEST(GenericEditorChoice, SelectingAnItemSetsItsShareOfTheRangeInOneGesture)
{
    BareProcessor processor;
    auto& parameter = processor.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID { "C", 1 }, "C", numbered(6), 0));
    ChoiceDisplay display(parameter);
    display.setSize(100, 80);
    EXPECT_EQ(display.comboBox.getBounds(), juce::Rectangle<int>(8, 10, 92, 60));
    EXPECT_EQ(display.comboBox.getNumItems(), 6);
    EXPECT_EQ(display.comboBox.getSelectedId(), 1);

    GestureCounter counter(parameter);
    // Item ids are index + 1, because JUCE keeps id 0 for "nothing selected". Id 3 is index 2 of
    // 6, so the value is 2 / (6 - 1) = 0.4. The synchronous notification runs the display's
    // handler before this returns, which is why the value and the gesture are checked without
    // pumping.
    display.comboBox.setSelectedId(3, juce::sendNotificationSync);
    EXPECT_NEAR(valueOf(parameter), 0.4f, 1e-6f);
    EXPECT_EQ(counter.begins, 1);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(counter.values, 1);
    EXPECT_TRUE(pumpUntil([&] { return display.comboBox.getSelectedId() == 3; }, 1000));
    // Lets updates still queued from the selection arrive before the loop sets further values.
    pumpMessages(30);

    // Every stored index comes back as its own item, also where k / (n - 1) is not exact.
    for (int index = 0; index < 6; ++index)
    {
        // Index 3, for instance, is stored as 3 / 5 = 0.6, which a float can't hold exactly, and
        // still has to show as id 4.
        parameter.setValueNotifyingHost(parameter.convertTo0to1((float) index));
        EXPECT_TRUE(pumpUntil([&] { return display.comboBox.getSelectedId() == index + 1; }, 1000)) << index;
    }
}

TEST(GenericEditorSlider, ADragIsOneGestureAndOtherChangesOneEach)
{
    BareProcessor processor;
    auto& parameter = processor.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "F", 1 }, "F", 0.0f, 1.0f, 0.5f));
    SliderDisplay display(parameter);
    display.setSize(100, 80);
    EXPECT_EQ(display.slider.getBounds(), display.getLocalBounds());
    EXPECT_EQ(display.valueLabel.getBounds(), display.getLocalBounds());
    EXPECT_EQ(display.slider.getValue(), 0.5);

    GestureCounter counter(parameter);
    // The events go to the display and not to the slider, so the display's own handlers have to
    // move the value and open and close the gesture.
    display.mouseDown(mouseAt(display, { 50.0f, 50.0f }));
    // Nine steps upwards, from y = 45 to y = 5. Upwards raises the value, and the nine steps must
    // share the gesture opened by the press.
    for (float y = 45.0f; y > 0.0f; y -= 5.0f)
        display.mouseDrag(mouseAt(display, { 50.0f, y }, true));
    display.mouseUp(mouseAt(display, { 50.0f, 5.0f }, true, {}));

    EXPECT_GT(valueOf(parameter), 0.5f);
    EXPECT_GT(counter.values, 1);
    EXPECT_EQ(counter.begins, 1);
    EXPECT_EQ(counter.ends, 1);

    // Without a drag in progress a change has to bring its own begin and end: one pair from the
    // drag and two from these calls make three.
    display.slider.setValue(0.25, juce::sendNotificationSync);
    display.slider.setValue(0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(valueOf(parameter), 0.75f);
    EXPECT_EQ(counter.begins, 3);
    EXPECT_EQ(counter.ends, 3);
}

TEST(GenericEditorSlider, FollowsTheParameterAndSnapsToItsSteps)
{
    BareProcessor processor;
    auto& stepped = processor.add(std::make_unique<juce::AudioParameterInt>(juce::ParameterID { "I", 1 }, "I", 0, 4, 2));
    SliderDisplay display(stepped);
    // 0 to 4 has five values, so neighbours are 1 / (5 - 1) = 0.25 apart on the slider's
    // normalised scale.
    EXPECT_DOUBLE_EQ(display.slider.getInterval(), 0.25);
    EXPECT_EQ(display.valueLabel.getText(), "2");

    stepped.setValueNotifyingHost(1.0f);
    EXPECT_TRUE(pumpUntil([&] { return display.slider.getValue() == 1.0 && display.valueLabel.getText() == "4"; }, 1000));

    // Passed as a range because JUCE's constructor with a plain minimum and maximum sets an
    // interval of 0.01, while this range has interval 0 and is truly continuous.
    auto& continuous = processor.add(std::make_unique<juce::AudioParameterFloat>(
        juce::ParameterID { "F", 1 }, "F", juce::NormalisableRange<float>(0.0f, 1.0f), 0.5f));
    SliderDisplay smooth(continuous);
    EXPECT_EQ(smooth.slider.getInterval(), 0.0);
}

TEST(GenericEditorLabel, TypedTextIsAppliedThroughTheParameter)
{
    BareProcessor processor;
    auto& parameter = processor.add(std::make_unique<juce::AudioParameterInt>(juce::ParameterID { "I", 1 }, "I", -12, 12, 0));
    Parameters::Connector connector(parameter);
    ParamLabel label(connector);
    label.setSize(100, 20);
    label.showEditor();
    // The editor exists only while the label is being edited; without it the next line would
    // dereference null.
    ASSERT_NE(label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText("-5");
    // false means "do not discard", so the typed text is committed; true would drop it.
    label.hideEditor(false);
    EXPECT_EQ(parameter.get(), -5);
    EXPECT_EQ(label.getText(), "-5");
}

TEST(GenericEditorRebuild, ACellGetsANewControlOnlyWhenItsParameterChangedKind)
{
    BareProcessor processor;
    // 0x7fffffff is JUCE's default step count, used for parameters without discrete steps, so the
    // cell starts with a slider.
    auto& parameter = processor.add(std::make_unique<ShapedParameter>("S", 0x7fffffff, juce::StringArray {}));
    Parameter cell(processor, parameter);
    auto* before = cell.holder.getContent();
    ASSERT_NE(dynamic_cast<SliderDisplay*>(before), nullptr);

    // Nothing about the parameter has changed, so the very same control must remain. On the
    // message thread the notice takes effect before the call returns, hence no pumping.
    processor.announceNewParameterInfo();
    EXPECT_EQ(cell.holder.getContent(), before);

    // The new shape is set first: the cell learns of it from the announcement and reads steps and
    // strings then.
    parameter.steps = 4;
    parameter.strings = numbered(4);
    processor.announceNewParameterInfo();
    // Checked by type and not against the old pointer, whose address a new control might be given
    // again.
    EXPECT_NE(dynamic_cast<ChoiceDisplay*>(cell.holder.getContent()), nullptr);
    // JUCE components start out invisible, so a replacement has to be shown explicitly.
    EXPECT_TRUE(cell.holder.getContent()->isVisible());
}

TEST(GenericEditorRebuild, NoticeFromAnotherThreadIsHandledOnTheMessageThreadAndNotAfterTheCellIsGone)
{
    BareProcessor processor;
    auto& parameter = processor.add(std::make_unique<ShapedParameter>("S", 0x7fffffff, juce::StringArray {}));
    // Held by pointer so that the cell can be destroyed in mid-test, while the processor lives on.
    auto cell = std::make_unique<Parameter>(processor, parameter);
    parameter.steps = 2;

    // join() makes sure the announcement has returned before the pumping starts; the control is
    // then swapped by a message handled on this thread.
    std::thread([&] { processor.announceNewParameterInfo(); }).join();
    EXPECT_TRUE(pumpUntil([&] { return dynamic_cast<SwitchDisplay*>(cell->holder.getContent()) != nullptr; }, 1000));

    parameter.steps = 0x7fffffff;
    std::thread([&] { processor.announceNewParameterInfo(); }).join();
    // The cell goes while the second notice may still be queued. Pumping afterwards gives that
    // notice its chance to run, and it must not touch the deleted cell; the test passes by getting
    // through this.
    cell.reset();
    pumpMessages(30);
}

TEST(GenericEditorRendering, SnapshotShowsTheCellsWithoutADisplay)
{
    BareProcessor processor;
    processor.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "A", 1 }, "Alpha", 0.0f, 1.0f, 0.5f));
    processor.add(std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "B", 1 }, "Beta", true));
    processor.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID { "C", 1 }, "Gamma", numbered(5), 2));

    Editor editor(processor);
    pumpMessages(30);
    // Paints the component tree into an image, so no window has to be opened.
    const auto image = editor.createComponentSnapshot(editor.getLocalBounds());
    ASSERT_EQ(image.getWidth(), 400);
    ASSERT_EQ(image.getHeight(), 300);

    // The background colour everywhere past the three cells; something else drawn inside them.
    const auto background = image.getPixelAt(200, 200);
    // At 400 pixels there are four columns, so the three cells cover x below 300 and y below 100,
    // and (200, 200) lies well outside them.
    EXPECT_EQ(background, editor.getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            differing += image.getPixelAt(x, y) != background ? 1 : 0;
    // More than 300 of the cells' 30000 pixels, one in a hundred, must differ: enough to show that
    // something was drawn without fixing its looks.
    EXPECT_GT(differing, 300);
    // Samples every seventh pixel to save time and leaves out the rightmost 30. ASSERT ends the
    // test at the first wrong pixel instead of reporting hundreds.
    for (int y = 150; y < 300; y += 7)
        for (int x = 0; x < 370; x += 7)
            ASSERT_EQ(image.getPixelAt(x, y), background) << x << "," << y;
}
} // namespace
} // namespace Kesh::Testing::Editors
