// The octave range and retrigger panels on the product state.
#include "editor/modules/OctaveRange.h"
#include "editor/modules/RetriggerWidget.h"
#include "tests/editor/support/PanelHost.h"

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using ArpState = Audio::Plugins::VelorinArp::State;
using Gui::leftButton;
using Gui::mouseAt;

// A fresh instance is built for each test, so parameters start at their defaults. The state is
// declared before the host because the host is constructed from it and has to be destroyed first.
struct PanelFixture : ::testing::Test
{
    ArpState state;
    PanelHost<ArpState> host { state, 1000 };
};

TEST_F(PanelFixture, OctaveSelectorArrowsKeepTheMinimumBelowTheMaximum)
{
    struct Case
    {
        const char* name;
        int min;
        int max;
        bool onMinimum;
        int clicks; // + next, - previous
        int expectedMin;
        int expectedMax;
    };
    // The minimum runs from -1 to 5 and the maximum from 0 to 6, and each wraps at its own ends.
    // From 2 and 3, two next clicks take the minimum to 4, and the maximum ends one above it at 5.
    const Case cases[] {
        { "minimum raised to 4 pushes the maximum to 5", 2, 3, true, 2, 4, 5 },
        { "maximum lowered to 1 pulls the minimum to 0", 2, 3, false, -2, 0, 1 },
        { "minimum 5 steps up to -1", 5, 6, true, 1, -1, 6 },
        { "maximum 0 steps down to 6", -1, 0, false, -1, -1, 6 },
        { "maximum 6 steps up to 0 and pulls the minimum to -1", 3, 6, false, 1, -1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both ends are set before the panel is built, since all cases share one state and would
        // otherwise start from what the previous case left.
        state.octaveRange.min = c.min;
        state.octaveRange.max = c.max;
        Modules::OctaveRange panel(state.octaveRange.getMinParam(), state.octaveRange.getMaxParam());
        host.show(panel);
        auto& selector = c.onMinimum ? panel.minimumSelector : panel.maximumSelector;
        // The host's step record runs on across the cases, so the clicks are counted as a
        // difference from this size.
        const auto steps = host.steps().size();

        for (int i = 0; i < std::abs(c.clicks); ++i)
            click(c.clicks > 0 ? selector.next.toggle : selector.previous.toggle);

        EXPECT_EQ(state.octaveRange.min, c.expectedMin);
        EXPECT_EQ(state.octaveRange.max, c.expectedMax);
        // The published range is offset by 2 from the values on the selectors: a minimum of 4 and
        // a maximum of 5 are published as 6 and 7, and -1 becomes 1.
        const auto published = state.octaveRange.range.load();
        EXPECT_EQ(published.low, c.expectedMin + 2);
        EXPECT_EQ(published.high, c.expectedMax + 2);
        // A click records one step even when it moves both ends, as when a raised minimum pushes
        // the maximum.
        EXPECT_EQ(host.steps().size(), steps + (size_t) std::abs(c.clicks));
        EXPECT_EQ(host.steps().back(), c.clicks > 0 ? "Next" : "Prev");
    }
}

TEST_F(PanelFixture, OctaveSelectorsShowTheirValuesAndOfferEveryOctave)
{
    Modules::OctaveRange panel(state.octaveRange.getMinParam(), state.octaveRange.getMaxParam());
    host.show(panel);
    waitTicks();
    EXPECT_EQ(panel.minimumSelector.value.getText(), "-1");
    EXPECT_EQ(panel.maximumSelector.value.getText(), "6");
    EXPECT_EQ(panel.title.getText(), "OCT RANGE");

    const auto menu = panel.minimumSelector.connector.connector.getMenuChoices();
    // Seven entries, -1 to 5: the value 6 is left to the maximum, which must stay above the
    // minimum.
    ASSERT_EQ(menu.subItems.size(), 7u);
    EXPECT_EQ(menu.subItems.front().name, "-1");
    EXPECT_TRUE(menu.subItems.front().isSelected());
    EXPECT_EQ(panel.maximumSelector.connector.connector.getMenuChoices().subItems.back().name, "6");
}

TEST_F(PanelFixture, RetriggerRecordsAStepPerClickAndTheQuantiseMenuTakesTheScreensClicks)
{
    Modules::RetriggerWidget panel(state);
    host.show(panel);
    panel.setBounds(0, 0, 300, 240);
    auto& retrigger = *state.params.retrigger.parameter;

    click(panel.retriggerButton.button.toggle);
    EXPECT_TRUE(retrigger.get());
    click(panel.retriggerButton.button.toggle);
    EXPECT_FALSE(retrigger.get());
    // The whole record is compared, so switching on and switching off must each add exactly one
    // step, under the same name.
    EXPECT_EQ(host.steps(), (std::vector<std::string> { "Retrigger", "Retrigger" }));

    waitTicks();
    EXPECT_EQ(panel.quantizeValue.getText(), "1/4");
    *state.params.quantize.parameter = 4; // "1/16", as the host sets it
    // The parameter was changed without touching the panel, so the label has to pick up the new
    // value by itself within these ticks.
    waitTicks();
    EXPECT_EQ(panel.quantizeValue.getText(), "1/16");

    // The menu offers the six choices with the current one ticked.
    const auto menu = Parameters::Connector(state.params.quantize).getMenuChoices();
    juce::StringArray names, ticked;
    for (const auto& item : menu.subItems)
    {
        names.add(item.name);
        if (item.isSelected())
            ticked.add(item.name);
    }
    // Sorting makes the check independent of the menu's order. The comparison is by character,
    // which is why "1/16" and "1/32" come before "1/4".
    names.sort(false);
    EXPECT_EQ(names, (juce::StringArray { "1/16", "1/32", "1/4", "1/8", "2/4", "4/4" }));
    EXPECT_EQ(ticked, juce::StringArray { "1/16" });

    EXPECT_EQ(panel.quantizeScreen.getBounds(), panel.quantizeMenu.getBounds());
    EXPECT_EQ(panel.quantizeValue.getBounds(), panel.quantizeMenu.getBounds());
    // Screen, value and menu share one rectangle, so equal bounds alone don't tell which of them
    // takes a click. The hit test shows that the menu does.
    EXPECT_EQ(host.getComponentAt(panel.quantizeMenu.getBounds().getCentre()), &panel.quantizeMenu);
}
} // namespace
} // namespace Kesh::Testing
