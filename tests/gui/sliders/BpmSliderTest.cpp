#include "gui/sliders/BpmSlider.h"

#include "tests/gui/support/ControlTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing::Gui;
using Kesh::Testing::pumpMessages;
using Strings = std::vector<std::string>;

struct Tempo : ::testing::Test
{
    Tempo()
    {
        editor.addAndMakeVisible(tempo);
        tempo.setBounds(0, 0, 60, 300);
        // Drops whatever set-up recorded, so a test sees just the gestures it causes.
        host.gestures.clear();
    }

    // Opens the label's text field with a double click and returns it. The label owns the field
    // and deletes it when editing ends, so the reference must not be used after Return or Escape
    // has been handled.
    GUI::StringEditor& openField()
    {
        tempo.mouseDoubleClick(mouseAt(tempo.slider, { 5.0f, 5.0f }, leftButton, 2));
        pumpMessages(10);
        auto* field = tempo.label.getEditor();
        EXPECT_NE(field, nullptr);
        return *field;
    }

    void type(GUI::StringEditor& field, const juce::String& text)
    {
        // With the old text selected, the first key replaces it. If "120" stayed, the three-digit
        // limit would refuse new digits.
        field.selectAll();
        for (auto c : text)
            field.keyPressed(juce::KeyPress(0, {}, c));
    }

    // `tempo` is built from `host` and sits in `editor`, so it comes last here and is destroyed
    // first.
    TestEditor editor;
    HostParameter host { "BPM", 120.0f, { 1.0f, 999.0f } };
    GUI::Sliders::BpmSlider tempo { host.connector() };
};

TEST_F(Tempo, ShowsTheWholeNumberOfTheTempoText)
{
    EXPECT_EQ(tempo.label.getText(), "120");
    host.parameter.setValueNotifyingHost(host.parameter.convertTo0to1(95.3f));
    EXPECT_TRUE(Kesh::Testing::pumpUntil([&] { return tempo.label.getText() == "95"; }, 100));
    EXPECT_EQ(tempo.slider.getBounds(), tempo.getLocalBounds());
    EXPECT_EQ(tempo.label.getBounds(), tempo.getLocalBounds());
    EXPECT_EQ(tempo.getIndexOfChildComponent(&tempo.label), 1) << "the number lies over the slider";
}

TEST_F(Tempo, ADragChangesTheTempoInOneGestureAndStepAndUpdatesTheEditor)
{
    const juce::Point<float> start { 30.0f, 200.0f };
    tempo.slider.mouseDown(mouseAt(tempo.slider, start, leftButton));
    tempo.slider.mouseDrag(mouseAt(tempo.slider, start.translated(0.0f, -25.0f), leftButton, 1, start));
    tempo.slider.mouseUp(mouseAt(tempo.slider, start.translated(0.0f, -25.0f), leftButton, 1, start));
    // The full range takes 250 pixels, so 25 pixels add 0.1 to the normalised value: about 0.119
    // becomes 0.219, a tempo near 219.8.
    EXPECT_NEAR(host.connector().getValue(), host.parameter.convertTo0to1(120.0f) + 0.1f, 1e-4);
    EXPECT_EQ(host.gestures, (Strings { "begin", "end" }));
    EXPECT_EQ(editor.steps(), Strings { "BPM" });
    EXPECT_EQ(editor.updates, 3) << "through the slider's own copy of the connector";
}

TEST_F(Tempo, TheTypingFieldTakesAtMostThreeDigitsAndReturnOrEscapeEndIt)
{
    struct Case
    {
        const char* what;
        const char* typed;
        const char* shown;
        int key;
        float tempo;
        Strings gestures;
        Strings steps;
    };
    // In "12a34" the letter is skipped and the 3 takes the last place, so the 4 is refused. Escape
    // leaves the tempo at 120, with no gesture or undo step, although the field showed 99.
    const std::vector<Case> cases {
        { "Return writes", "140", "140", juce::KeyPress::returnKey, 140.0f, { "begin", "end" }, { "BPM" } },
        { "a fourth character and non-digits are refused", "12a34", "123", juce::KeyPress::returnKey, 123.0f, { "begin", "end" }, { "BPM" } },
        { "Escape cancels", "99", "99", juce::KeyPress::escapeKey, 120.0f, {}, {} },
    };
    for (const auto& c : cases)
    {
        // New objects for each case keep its gestures and steps apart from the last one's and let
        // the field open on "120" again.
        TestEditor e;
        HostParameter p { "BPM", 120.0f, { 1.0f, 999.0f } };
        GUI::Sliders::BpmSlider slider(p.connector());
        e.addAndMakeVisible(slider);
        slider.setBounds(0, 0, 60, 300);

        slider.mouseDoubleClick(mouseAt(slider.slider, { 5.0f, 5.0f }, leftButton, 2));
        pumpMessages(10);
        auto* field = slider.label.getEditor();
        ASSERT_NE(field, nullptr) << c.what;
        EXPECT_EQ(field->getText(), "120") << c.what;
        type(*field, c.typed);
        EXPECT_EQ(field->getText(), c.shown) << c.what;
        field->keyPressed(juce::KeyPress(c.key));
        pumpMessages(20);

        EXPECT_FALSE(slider.label.isEditing()) << c.what;
        EXPECT_NEAR(p.value(), c.tempo, 1e-3) << c.what;
        EXPECT_EQ(p.gestures, c.gestures) << c.what;
        EXPECT_EQ(e.steps(), c.steps) << c.what;
    }
}

TEST_F(Tempo, ATypedTempoOutsideTheRangeIsShownClamped)
{
    auto& field = openField();
    type(field, "0");
    field.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pumpMessages(20);
    // 0 is below the range, so the lower end, 1, is stored. The label must then show the stored
    // tempo, not the typed one.
    EXPECT_NEAR(host.value(), 1.0f, 1e-3);
    EXPECT_TRUE(Kesh::Testing::pumpUntil([&] { return tempo.label.getText() == "1"; }, 100));
}
} // namespace
