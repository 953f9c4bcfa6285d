// The tool bar's length module: the grid change (snap, clean-up, update, one undo step) through the
// split knob's own connector and through a typed count, the step/pattern caption, the division
// button, the quantise button and the snap toggle.
#include "editor/modules/LengthModule.h"
#include "tests/editor/pianoroll/EditorStub.h"
#include "tests/editor/support/PanelHost.h"

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using Gui::leftButton;
using Gui::mouseAt;

// The controller and the module keep references to the state, so the state is declared before them
// and destroyed after them.
struct LengthFixture : ::testing::Test
{
    LengthFixture()
    {
        host.show(owner);
        host.show(module);
        module.setBounds(0, 12, 550, 100);
        // Stores the grid as it stands at the moment of the update. A test can then tell whether
        // the new grid was written before the editor was told about it.
        host.onUpdate = [this] { gridAtUpdate = state.pattern.sequencer.grid; };
    }

    // Writes straight into the sequencer, past the knob and its connector, so preparing a case
    // records no undo step and runs no snapping.
    void setPulses(const std::vector<P>& pulses, int grid)
    {
        state.pattern.sequencer.pulses = pulsesOf(pulses);
        state.pattern.sequencer.grid = grid;
    }

    // The split knob's drag surface, through the connector the knob holds.
    void dragGridTo(int grid)
    {
        auto knob = module.splitKnob.slider.connector;
        // The connector takes a normalised value, so the grid is mapped from the linear range 1 to
        // 128. Grid 1 gives 0, grid 128 gives 1 and grid 4 gives 3 / 127, about 0.024.
        knob.setValueNotifyingHost(juce::NormalisableRange<float>(1.0f, 128.0f).convertTo0to1((float) grid));
    }

    // Typed after a double click on the knob's number, then Return.
    void typeGrid(int grid)
    {
        auto& label = module.splitKnob.slider.label;
        label.showTextEditor();
        auto* editor = label.getEditor();
        // A failed assertion leaves only this helper, not the test that called it. It guards the
        // editor pointer used in the next lines.
        ASSERT_NE(editor, nullptr);
        editor->insertTextAtCaret(juce::String(grid));
        editor->onReturnKey();
    }

    PatternState state;
    PanelHost<PatternState> host { state, 1000 };
    juce::Component owner;
    SeqController controller { state.pattern.sequencer, owner, state.ui };
    Modules::LengthModule module { state.pattern, controller, state.ui };
    // Grids start at 1, so -1 means that no update has come yet.
    int gridAtUpdate = -1;
};

// Both ways of changing the grid run through the same table and must give the same result, so a
// change to one path that skips a stage shows up here.
TEST_F(LengthFixture, GridChangesSnapCleanUpUpdateAndRecordOneStepWhetherDraggedOrTyped)
{
    struct Case
    {
        const char* name;
        std::vector<P> pulses;
        int from;
        int to;
        bool snap;
        // The last case in numbers: the first pulse covers 0.1 to 0.4 and the second 0.2 to 0.5 on
        // the same note. The second loses the shared part, so it starts at 0.4 and keeps a length
        // of 0.1.
        std::vector<P> expected;
    };
    // Starts are fractions of the pattern. Snapping rounds start x grid to a whole step, holds it
    // to grid - 1 and divides by the grid again, so 0.5 at grid 3 becomes 2 / 3. Lengths are not
    // rounded.
    const Case cases[] {
        { "4 to 3: 0.5 x 3 = 1.5 goes to 2, the last step", { { 0.5, 0.25, 64 } }, 4, 3, true, { { 2.0 / 3.0, 0.25, 64 } } },
        { "grid 1: every start is 0", { { 0.3, 0.2, 64 }, { 0.7, 0.2, 65 } }, 4, 1, true, { { 0.0, 0.2, 64 }, { 0.0, 0.2, 65 } } },
        { "0.9 at grid 8: 7.2 goes to 7", { { 0.9, 0.05, 64 } }, 4, 8, true, { { 0.875, 0.05, 64 } } },
        { "0.99 at grid 4: 3.96 goes to 4, clamped to 0.75", { { 0.99, 0.01, 64 } }, 8, 4, true, { { 0.75, 0.01, 64 } } },
        { "snap off: starts stay, overlaps are still cleared", { { 0.1, 0.3, 64 }, { 0.2, 0.3, 64 } }, 4, 6, false,
          { { 0.1, 0.3, 64 }, { 0.4, 0.1, 64 } } },
    };

    for (const bool typed : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(c.name) + (typed ? ", typed" : ", dragged"));
            // The case before left its own grid and pulses behind, so both are set afresh. The
            // starting grid differs from the target, since an equal one would run nothing.
            setPulses(c.pulses, c.from);
            state.ui.snap = c.snap;
            // One pulse is selected so that the change has a selection to clear.
            controller.select(0);
            // The history keeps growing over the cases, so the counts are taken here and compared
            // as differences.
            const auto steps = host.steps().size();
            const auto updates = host.updates;
            CallCounter pianoRoll(state.pattern.sequencer.broadcaster);

            if (typed)
                typeGrid(c.to);
            else
                dragGridTo(c.to);

            EXPECT_EQ(state.pattern.sequencer.grid, c.to);
            EXPECT_EQ(listOf(state.pattern.sequencer.pulses), c.expected);
            EXPECT_TRUE(controller.selection.empty());
            EXPECT_GT(host.updates, updates);
            EXPECT_EQ(gridAtUpdate, c.to) << "the editor's update sees the new grid";
            EXPECT_GE(pianoRoll.calls, 1);
            // Updates and piano roll calls may come more than once, but the undo history has to
            // grow by exactly one. This is an assertion because the last entry is read next.
            ASSERT_EQ(host.steps().size(), steps + 1);
            EXPECT_EQ(host.steps().back(), "Piano Roll");
        }
    }
}

// The value goes in once through the connector and once as typed text. Setting up the pulses
// records nothing, so the history must still be empty afterwards.
TEST_F(LengthFixture, TheSameGridAgainRunsNothing)
{
    setPulses({ { 0.5, 0.25, 64 } }, 4);
    dragGridTo(4);
    typeGrid(4);
    EXPECT_TRUE(host.steps().empty());
    EXPECT_EQ(listOf(state.pattern.sequencer.pulses), (std::vector<P> { { 0.5, 0.25, 64 } }));
}

TEST_F(LengthFixture, CaptionSaysStepWhileMultiplyIsSetAndFollowsAnyChangeWithinATick)
{
    // Looks into the slot on each call, because its content may have been replaced. An empty slot
    // gives "none", which shows up readably in a failed comparison.
    const auto caption = [this] {
        auto* label = dynamic_cast<ArpLabel*>(module.patternStepCaption.getContent());
        return label != nullptr ? label->getText() : juce::String("none");
    };
    EXPECT_EQ(caption(), "Pattern");

    // The division button flips the flag and updates the editor, without an undo step.
    auto& toggle = module.divisionButton.button.toggle;
    const auto updates = host.updates;
    toggle.mouseDown(mouseAt(toggle, { 1.0f, 1.0f }, leftButton));
    toggle.mouseUp(mouseAt(toggle, { 1.0f, 1.0f }));
    // The flag is checked before the wait and the caption after it: the click sets the flag
    // directly, and the caption follows on a tick.
    EXPECT_TRUE(state.pattern.multiply);
    EXPECT_GT(host.updates, updates);
    EXPECT_TRUE(host.steps().empty());
    waitTicks();
    EXPECT_EQ(caption(), "Step");

    // The flag is written without a click or an update, so the caption can only learn of it by
    // looking at the pattern on its tick.
    state.pattern.multiply = false; // as a loaded state or a paste does it
    waitTicks();
    EXPECT_EQ(caption(), "Pattern");
}

TEST_F(LengthFixture, QuantiseMovesTheSelectedStartsOrAllOfThemAndSnapToggleFlipsTheFlag)
{
    setPulses({ { 0.3, 0.1, 64 }, { 0.6, 0.1, 65 } }, 4);
    auto& quantise = module.quantizeButton.button.toggle;
    const auto clickQuantise = [&] {
        quantise.mouseDown(mouseAt(quantise, { 1.0f, 1.0f }, leftButton));
        quantise.mouseUp(mouseAt(quantise, { 1.0f, 1.0f }));
    };

    // Only the second pulse is selected, which leaves the first one off the grid for the next
    // click.
    controller.select(1);
    clickQuantise();
    // At grid 4 the selected start gives 0.6 x 4 = 2.4, which rounds to 2 and becomes 0.5. The
    // other stays at 0.3.
    EXPECT_EQ(listOf(state.pattern.sequencer.pulses), (std::vector<P> { { 0.3, 0.1, 64 }, { 0.5, 0.1, 65 } }));
    controller.clearSelection();
    clickQuantise();
    // With no selection all pulses are taken: 0.3 x 4 = 1.2 rounds to 1 and becomes 0.25, while
    // 0.5 is already on step 2 and stays.
    EXPECT_EQ(listOf(state.pattern.sequencer.pulses), (std::vector<P> { { 0.25, 0.1, 64 }, { 0.5, 0.1, 65 } }));
    EXPECT_EQ(host.steps(), (std::vector<std::string> { "Quantize", "Quantize" }));

    auto& snap = module.snapToggle.toggle;
    // The toggle only flips the flag, so the check for false below depends on it starting as true.
    ASSERT_TRUE(state.ui.snap);
    snap.mouseDown(mouseAt(snap, { 1.0f, 1.0f }, leftButton));
    snap.mouseUp(mouseAt(snap, { 1.0f, 1.0f }));
    EXPECT_FALSE(state.ui.snap);
    EXPECT_EQ(host.steps().size(), 2u) << "the snap flag is no host parameter";
}

TEST_F(LengthFixture, ChildrenSitAtTheirElementsAndTheSplitValueHasNone)
{
    // "LengthModule" is 550 x 100 units and the module 550 x 100 pixels: units are pixels.
    EXPECT_EQ(module.divider.getBounds(), juce::Rectangle<int>(310, 22, 3, 30));
    EXPECT_EQ(module.numPad.getBounds(), juce::Rectangle<int>(255, 18, 40, 35));
    EXPECT_EQ(module.denumPad.getBounds(), juce::Rectangle<int>(330, 18, 40, 35));
    EXPECT_EQ(module.splitKnob.getBounds(), juce::Rectangle<int>(145, 18, 40, 35));
    EXPECT_EQ(module.snapToggle.getBounds(), juce::Rectangle<int>(80, 23, 25, 24));
    // "BrushModule" units (1000 x 75) for the division button and the caption.
    EXPECT_EQ(module.divisionButton.getBounds(), juce::Rectangle<int>(204, 19, 33, 33));
    // Having no element leaves the value outside the visible part of the module. The test checks
    // for no overlap and not for a particular position.
    EXPECT_FALSE(module.getLocalBounds().intersects(module.splitValue.getBounds()));
}
} // namespace
} // namespace Kesh::Testing
