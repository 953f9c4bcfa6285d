/*
 * Checks what labels draw and how an editable value label passes typed text on to a host
 * parameter. Drawing is judged by rendering a label into an image and counting the rows that hold
 * visible pixels. Labels notice outside changes by polling, so the tests pump the message loop
 * before they look. The value label tests share one fixture: opening the field, typing and
 * finishing must set the parameter within one begin and end gesture and record one step in the
 * editor, while Escape must leave all three untouched. Two tests delete the label during or before
 * that write.
 */
#include "gui/labels/DynamicLabel.h"
#include "gui/labels/ParamValue.h"
#include "gui/utils/TextLine.h"

#include "tests/gui/support/ControlTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing::Gui;
using Kesh::Testing::pumpMessages;
using Kesh::Testing::pumpUntil;

// The editor's reference height is what label text scales with.
struct ReferenceEditor : TestEditor, GUI::Utils::BoundsReference
{
    // Using the local bounds means that setSize on the editor is enough to change the reference
    // height, with the label's own bounds left alone.
    juce::Rectangle<int> getReferenceBounds() const override { return getLocalBounds(); }
};

// Counts the pixel rows in which something was drawn. A snapshot of a non-opaque component starts
// out transparent, so alpha above 0 means paint; an image without height gives 0.
int inkRows(const juce::Image& image)
{
    int rows = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 0)
            {
                ++rows;
                // One visible pixel settles the row. The break leaves only the inner loop, so a
                // row counts once however much of it is drawn.
                break;
            }
    return rows;
}

TEST(CustomLabels, TextScalesWithTheEditorAndAnEmptyTextDrawsNothing)
{
    ReferenceEditor editor;
    GUI::CustomLabel label("Hg");
    editor.addAndMakeVisible(label);
    // The label stays 100 high while the editor grows from 200 to 800, so larger text can only
    // come from the reference height. At 0.1 of it the text is about 20 and then 80 high, which
    // fits the label both times.
    label.setBounds(0, 0, 200, 100);
    label.fontHeight = 0.1f;

    editor.setSize(500, 200);
    const auto small = inkRows(label.createComponentSnapshot(label.getLocalBounds(), true));
    editor.setSize(500, 800);
    const auto large = inkRows(label.createComponentSnapshot(label.getLocalBounds(), true));
    EXPECT_GT(small, 5);
    EXPECT_GT(large, small * 3) << "four times the editor's height, about four times the text";

    label.setText({});
    EXPECT_EQ(inkRows(label.createComponentSnapshot(label.getLocalBounds(), true)), 0);
}

TEST(CustomLabels, ShowTheTextThroughTheirTextFunction)
{
    GUI::CustomLabel label;
    label.getDefaultTextFunc = [](const juce::String& t) { return t.toUpperCase(); };
    label.setText("init");
    EXPECT_EQ(label.getText(), "init");
    EXPECT_EQ(label.getShownText(), "INIT");
}

TEST(DynamicLabels, FollowTheWatchedTextWithinOneTick)
{
    // Declared before the label that watches it, so it is destroyed after it. The later assignment
    // notifies nobody; only a tick can find it.
    juce::String name { "Init" };
    GUI::DynamicLabel label(name);
    EXPECT_EQ(label.getText(), "Init");
    name = "Bass Walk";
    EXPECT_TRUE(pumpUntil([&] { return label.getText() == "Bass Walk"; }, 100));
}

TEST(DynamicLabels, AKeptTextOutlivesItsOwnerAndStaysReadable)
{
    auto owner = std::make_shared<juce::String>("Lead");
    GUI::DynamicLabel label { std::shared_ptr<const juce::String>(owner) };
    *owner = "Pad";
    // From here on the label's share alone keeps the string alive. No tick has run since "Pad" was
    // written, so the label has to read it after the owner let go.
    owner.reset();
    EXPECT_TRUE(pumpUntil([&] { return label.getText() == "Pad"; }, 100));
    pumpMessages(30);
}

struct ValueLabels : ::testing::Test
{
    ValueLabels()
    {
        editor.addAndMakeVisible(label);
        label.setBounds(0, 0, 100, 30);
    }

    // Fetches the field on each call because opening again replaces it. Call it only while the
    // label is editing: the expectation reports a null but does not leave the method.
    GUI::StringEditor& field()
    {
        auto* editorField = label.getEditor();
        EXPECT_NE(editorField, nullptr);
        return *editorField;
    }

    // As a user types: after the field has taken in its own first text (delivered by a message).
    void type(const juce::String& text)
    {
        pumpMessages(10);
        // With everything selected, the first character replaces the current text, so typing 0.75
        // leaves exactly "0.75" in the field.
        field().selectAll();
        for (auto c : text)
            field().keyPressed(juce::KeyPress(0, {}, c));
    }

    void press(int keyCode)
    {
        field().keyPressed(juce::KeyPress(keyCode));
        pumpMessages(20);
    }

    // Members are destroyed in reverse order: the label goes first, while its parent editor and
    // its parameter still exist.
    ReferenceEditor editor;
    HostParameter host { "Mix", 0.5f };
    GUI::Labels::ParamValue label { host.connector() };
};

TEST_F(ValueLabels, ShowTheParametersTextAndFollowItByPolling)
{
    EXPECT_EQ(label.getText(), host.parameter.getCurrentValueAsText());
    host.parameter.setValueNotifyingHost(0.25f);
    EXPECT_TRUE(pumpUntil([&] { return label.getText() == host.parameter.getCurrentValueAsText(); }, 100));
    EXPECT_EQ(label.colour, juce::Colour(0xffd7dbf6));
    bool self = true, children = true;
    // Both flags start as true, so a false can only have come from the label.
    label.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self || children) << "clicks reach the control beneath";
}

TEST_F(ValueLabels, ReturnAndFocusLossWriteTheTypedTextAndEscapeWritesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(ValueLabels&)> finish;
        float value;
        std::vector<std::string> gestures;
        std::vector<std::string> steps;
    };
    const std::vector<std::string> bracket { "begin", "end" }, step { "Mix" };
    const std::vector<Case> cases {
        { "Return", [](ValueLabels& f) { f.press(juce::KeyPress::returnKey); }, 0.75f, bracket, step },
        { "focus loss", [](ValueLabels& f) { f.field().focusLost(juce::Component::focusChangedByMouseClick); pumpMessages(20); }, 0.75f, bracket, step },
        { "Escape", [](ValueLabels& f) { f.press(juce::KeyPress::escapeKey); }, 0.5f, {}, {} },
    };
    for (const auto& c : cases)
    {
        // Starting each case at 0.5 makes 0.75 a real change and lets Escape show that the old
        // value stays. The gestures are cleared afterwards, so they hold only what the edit itself
        // causes.
        host.parameter.setValueNotifyingHost(0.5f);
        host.gestures.clear();
        // Steps pile up over the cases, so only those past this count belong to the current one.
        // Return records one, and the focus loss case then compares from index 1.
        const auto stepsBefore = editor.steps().size();
        int closed = 0, shown = 0;
        label.onEditorClosed = [&] { ++closed; };
        label.onEditorShown = [&] { ++shown; };

        label.showTextEditor();
        ASSERT_TRUE(label.isEditing()) << c.what;
        EXPECT_EQ(shown, 1) << c.what;
        EXPECT_EQ(field().getText(), host.parameter.getCurrentValueAsText()) << c.what;
        EXPECT_EQ(field().getBounds(), label.getLocalBounds()) << c.what;
        type("0.75");
        c.finish(*this);

        EXPECT_FLOAT_EQ(host.value(), c.value) << c.what;
        EXPECT_EQ(host.gestures, c.gestures) << c.what;
        const auto steps = editor.steps();
        EXPECT_EQ(std::vector<std::string>(steps.begin() + (long) stepsBefore, steps.end()), c.steps) << c.what;
        EXPECT_FALSE(label.isEditing()) << c.what;
        // The closing callback is due once for each way of finishing, even for Escape, which
        // writes nothing.
        EXPECT_EQ(closed, 1) << c.what;
        bool self = true, children = true;
        label.getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self || children) << c.what;
    }
}

TEST_F(ValueLabels, OpeningTwiceKeepsOneFieldAndTheTypedTextWinsOverAHostChange)
{
    label.showTextEditor();
    auto* first = label.getEditor();
    label.showTextEditor();
    // The old pointer is only compared, not read, because the second opening has replaced that
    // field.
    EXPECT_NE(label.getEditor(), first);
    EXPECT_EQ(label.getNumChildComponents(), 1);
    EXPECT_EQ(label.getChildComponent(0)->getNumChildComponents(), 1) << "one field at a time";

    type("0.125");
    // The host moves to 0.9 while the field is open, and the pump gives the label time to poll it.
    // Return must still write 0.125.
    host.parameter.setValueNotifyingHost(0.9f);
    pumpMessages(30);
    press(juce::KeyPress::returnKey);
    EXPECT_FLOAT_EQ(host.value(), 0.125f);
}

TEST_F(ValueLabels, ATextTheParameterClampsIsShownClampedAfterTheNextTick)
{
    label.showTextEditor();
    type("7");
    press(juce::KeyPress::returnKey);
    EXPECT_FLOAT_EQ(host.value(), 1.0f);
    EXPECT_TRUE(pumpUntil([&] { return label.getText() == host.parameter.getCurrentValueAsText(); }, 100));
}

TEST_F(ValueLabels, ALabelDeletedByItsOwnCommitStopsAfterTheValueWasSetAndItsStepRecorded)
{
    auto doomed = std::make_unique<GUI::Labels::ParamValue>(host.connector());
    editor.addAndMakeVisible(*doomed);
    int closed = 0;
    doomed->onEditorClosed = [&] { ++closed; };
    struct Rebuild : juce::AudioProcessorParameter::Listener
    {
        explicit Rebuild(std::unique_ptr<GUI::Labels::ParamValue>& l) : label(l) {}
        // Listeners are called synchronously, so this destroys the label while its own commit is
        // still on the call stack. What remains of the commit, ending the gesture and recording
        // the step, must not touch the label's members.
        void parameterValueChanged(int, float) override { label.reset(); }
        void parameterGestureChanged(int, bool) override {}
        std::unique_ptr<GUI::Labels::ParamValue>& label;
    } rebuild(doomed);
    host.parameter.addListener(&rebuild);

    doomed->showTextEditor();
    doomed->getEditor()->setText("0.3");
    doomed->getEditor()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pumpMessages(30);
    // The parameter belongs to the fixture and outlives this local listener, so it must forget the
    // listener before the test body ends.
    host.parameter.removeListener(&rebuild);

    EXPECT_EQ(doomed, nullptr);
    EXPECT_FLOAT_EQ(host.value(), 0.3f);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(host.gestures, (std::vector<std::string> { "begin", "end" }));
    EXPECT_EQ(editor.steps(), std::vector<std::string> { "Mix" });
}

TEST_F(ValueLabels, ALabelGoingWithItsFieldOpenWritesTheTypedTextOnceAndOneAfterEscapeNothing)
{
    for (const auto escapeFirst : { false, true })
    {
        SCOPED_TRACE(escapeFirst ? "Escape first" : "field open");
        host.parameter.setValueNotifyingHost(0.5f);
        host.gestures.clear();
        const auto stepsBefore = editor.steps().size();
        auto doomed = std::make_unique<GUI::Labels::ParamValue>(host.connector());
        editor.addAndMakeVisible(*doomed);
        doomed->showTextEditor();
        pumpMessages(10);
        doomed->getEditor()->setText("0.3");
        if (escapeFirst)
        {
            doomed->getEditor()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
            pumpMessages(10);
        }

        // As a panel or the editor closing takes it: before the field's posted focus loss.
        doomed.reset();
        // Delivers what was posted before the label went. A second write from a late focus loss
        // would show as another begin and end pair.
        pumpMessages(30);

        EXPECT_FLOAT_EQ(host.value(), escapeFirst ? 0.5f : 0.3f);
        const std::vector<std::string> written { "begin", "end" };
        EXPECT_EQ(host.gestures, escapeFirst ? std::vector<std::string> {} : written);
        EXPECT_EQ(editor.steps().size() - stepsBefore, escapeFirst ? 0u : 1u);
    }
}

TEST_F(ValueLabels, TheFieldDrawsNoBackgroundAndTheLabelHidesItsTextMeanwhile)
{
    editor.setSize(500, 500);
    label.fontHeight = 0.05f;
    // Proves that text is visible with these settings, about 25 high in a label of 30, so that a
    // transparent pixel later on means something.
    EXPECT_GT(inkRows(label.createComponentSnapshot(label.getLocalBounds(), true)), 0);
    label.showTextEditor();
    field().setText({});
    const auto image = label.createComponentSnapshot(label.getLocalBounds(), true);
    EXPECT_EQ(image.getPixelAt(50, 15).getAlpha(), 0) << "no text, no background: only the outline is drawn";
    EXPECT_EQ(field().findColour(juce::TextEditor::textColourId), juce::Colours::white);
}
} // namespace
