// A value typed into a knob's bubble in the standalone program's editor, driven as the user does it
// through the window's own input dispatch: a double-click on the knob opens the field, the keys
// type into it, and however the bubble then goes the value is written with its undo step.
#include "editor/modules/UnisonSubOct.h"
#include "tests/editor/support/ProductEditorHost.h"
#include "tests/gui/popups/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace Kesh::Testing
{
namespace
{
using GUI::Plugins::VelorinArp::Modules::UnisonSubOct;

// The text field open in a bubble over the editor, if any.
GUI::StringEditor* openField(juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (dynamic_cast<GUI::PopupComp*>(child) != nullptr)
            if (auto* field = findInside<GUI::StringEditor>(*child))
                return field;
    return nullptr;
}

struct TypedValues : ::testing::Test
{
    TypedValues()
    {
        host.shell->setSize(500, 500);
        window.emplace(*host.shell);
    }

    juce::AudioParameterFloat& amount() const { return *host.state().synthPreset.params.unisonAmount.parameter; }

    // Double-clicks the unison amount knob of the sound panel and types the text.
    void typeIntoTheKnob(const juce::String& text)
    {
        auto* panel = findInside<UnisonSubOct>(host.editor());
        ASSERT_NE(panel, nullptr) << "the standalone edition shows the sound panels";
        window->doubleClick(window->centreOf(panel->unisonAmount));
        ASSERT_TRUE(pumpUntil([&] { return openField(host.editor()) != nullptr; }, 500)) << "the field opened";
        pumpMessages(20);
        window->type(text);
        ASSERT_EQ(openField(host.editor())->getText(), text) << "typed into the field";
    }

    ProductEditorHost host { ProductEditorHost::Edition::standalone };
    std::optional<HeadlessWindow> window;
};

TEST_F(TypedValues, AValueTypedIntoAKnobsBubbleIsKeptWithItsUndoStepHoweverTheBubbleGoes)
{
    struct Case
    {
        const char* how;
        std::function<void(TypedValues&)> close;
        bool undoHistoryRemains = true;
    };
    const std::vector<Case> cases {
        { "Return", [](TypedValues& f) { f.window->key(juce::KeyPress::returnKey); } },
        // On the pattern previews: the click lands on the bubble's backdrop, which covers the editor.
        { "a click elsewhere in the editor", [](TypedValues& f) { f.window->click({ 250.0f, 120.0f }); } },
        { "the sound page switching", [](TypedValues& f) {
             f.host.state().params.synthSwitch = false;
             waitTicks();
         } },
        { "the editor closing", [](TypedValues& f) { f.host.close(); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        if (host.shell == nullptr)
        {
            host.open();
            host.shell->setSize(500, 500);
            window.emplace(*host.shell);
        }
        host.state().params.synthSwitch = true;
        amount().setValueNotifyingHost(0.5f);
        waitTicks();

        typeIntoTheKnob("0.25");
        const auto stepsBefore = host.steps().size();
        c.close(*this);
        pumpMessages(50);

        EXPECT_FLOAT_EQ(amount().get(), 0.25f);
        if (c.undoHistoryRemains)
        {
            const auto steps = host.steps();
            EXPECT_EQ(std::vector<std::string>(steps.begin() + (long) stepsBefore, steps.end()),
                      std::vector<std::string> { amount().getName(100).toStdString() });
            EXPECT_EQ(openField(host.editor()), nullptr) << "the field has gone";
        }
    }
}
} // namespace
} // namespace Kesh::Testing
