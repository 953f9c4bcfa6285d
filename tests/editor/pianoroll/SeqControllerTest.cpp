/*
 * Checks the edits that the controller makes to a pattern's pulses, and the bookkeeping around
 * them. An edit changes the sequencer's pulse list, announces it on the pattern's broadcaster,
 * updates the editor and records an undo step, in that order. Selection and hover are indices into
 * that list, so a removal has to renumber them as well; changes to them go out on the controller's
 * own broadcaster. The tests set pulses and selection directly, call one action and compare the
 * list, the recorded steps and the indices.
 */
#include "tests/editor/pianoroll/EditorStub.h"

#include <functional>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;
using Kesh::GUI::Plugins::VelorinArp::SeqController;

// The members are built in order: the editor refers to the state, and the controller refers to
// both, so it comes last and is destroyed first.
struct SeqControllerTest : ::testing::Test
{
    // A grid of 8 makes one step 0.125, the distance behind the expected values below.
    SeqControllerTest() { sequencer().grid = 8; }

    Sequencer::Modifiers::StepPulseSequencer& sequencer() { return state.pattern.sequencer; }
    // Replaces the list without announcing it, so call counters see only what the controller does.
    void setPulses(const std::vector<P>& list) { sequencer().pulses = pulsesOf(list); }
    std::vector<P> pulses() { return listOf(sequencer().pulses); }

    PatternState state;
    EditorStub editor { state };
    SeqController controller { sequencer(), editor.owner, state.ui };
};

TEST_F(SeqControllerTest, ArrowKeysMoveAndTransposeTheSelectionWithWrapAround)
{
    struct Case
    {
        const char* name;
        P before;
        std::function<void(SeqController&)> action;
        P after;
    };
    // Wrapping happens only from the outermost step. A start of 0 moved left goes to 0.875, and
    // its length is cut from 0.25 to 0.125 to end at 1. A start of 0.1 would reach -0.025 and
    // stops at 0 instead. Moves add a step without snapping, so 0.1 becomes 0.225.
    const Case cases[] {
        { "right on the last step wraps to the start", { 0.875, 0.125, 64 }, [](auto& c) { c.moveSelection(1); },
          { 0.0, 0.125, 64 } },
        { "left on the first step wraps to the last step and ends at 1", { 0.0, 0.25, 64 },
          [](auto& c) { c.moveSelection(-1); }, { 0.875, 0.125, 64 } },
        { "right keeps an off-grid start off the grid", { 0.1, 0.1, 64 }, [](auto& c) { c.moveSelection(1); },
          { 0.225, 0.1, 64 } },
        { "right shortens a pulse that would pass the end", { 0.5, 0.5, 64 }, [](auto& c) { c.moveSelection(1); },
          { 0.625, 0.375, 64 } },
        { "left from just after the start lands on 0", { 0.1, 0.1, 64 }, [](auto& c) { c.moveSelection(-1); },
          { 0.0, 0.1, 64 } },
        { "up on the top row gives the bottom row", { 0.0, 0.125, 69 }, [](auto& c) { c.transposeSelection(1); },
          { 0.0, 0.125, 59 } },
        { "down on the bottom row gives the top row", { 0.0, 0.125, 59 },
          [](auto& c) { c.transposeSelection(-1); }, { 0.0, 0.125, 69 } },
        { "up in the middle", { 0.0, 0.125, 64 }, [](auto& c) { c.transposeSelection(1); }, { 0.0, 0.125, 65 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The pulse at index 0 is not selected and must come through each action unchanged.
        setPulses({ { 0.5, 0.125, 60 }, c.before });
        controller.selection = { 1 };
        // The editor lives through all the cases and its steps add up, so each case checks for one
        // more than before.
        const auto stepsBefore = editor.steps().size();

        c.action(controller);

        EXPECT_EQ(pulses(), (std::vector<P> { { 0.5, 0.125, 60 }, c.after }));
        ASSERT_EQ(editor.steps().size(), stepsBefore + 1);
        EXPECT_EQ(editor.steps().back(), "Piano Roll");
    }
}

TEST_F(SeqControllerTest, ArrowKeysWithoutASelectionChangeNothingAndRecordNothing)
{
    setPulses({ { 0.25, 0.125, 64 } });
    CallCounter changes(sequencer().broadcaster);

    controller.moveSelection(1);
    controller.moveSelection(-1);
    controller.transposeSelection(1);
    controller.transposeSelection(-1);

    EXPECT_EQ(pulses(), (std::vector<P> { { 0.25, 0.125, 64 } }));
    EXPECT_TRUE(editor.steps().empty());
    EXPECT_EQ(editor.updates, 0);
    // A call without a selection must stay silent as well, or listeners would refresh and undo
    // would gain steps that change nothing.
    EXPECT_EQ(changes.calls, 0);
}

TEST_F(SeqControllerTest, QuantiseSnapsStartsEndsOrBoth)
{
    struct Case
    {
        bool starts;
        bool ends;
        P after;
    };
    // The pulse runs from 0.13 to 0.43. The start is 1.04 steps and snaps to 0.125; the end is
    // 3.44 steps and snaps to 0.375. Snapping the start alone keeps the length 0.3, so the end
    // moves along. Snapping the end alone keeps the start, so the length becomes 0.375 - 0.13 =
    // 0.245.
    const Case cases[] {
        { true, false, { 0.125, 0.3, 64 } },
        { false, true, { 0.13, 0.245, 64 } },
        { true, true, { 0.125, 0.25, 64 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "starts " << c.starts << " ends " << c.ends);
        setPulses({ { 0.13, 0.3, 64 } });
        // With nothing selected, quantise works on the whole pattern.
        controller.selection.clear();

        controller.quantize(c.starts, c.ends);

        EXPECT_EQ(pulses(), (std::vector<P> { c.after }));
        EXPECT_EQ(editor.steps().back(), "Quantize");
    }
}

TEST_F(SeqControllerTest, QuantiseTouchesOnlyTheSelectionWhenThereIsOne)
{
    setPulses({ { 0.13, 0.3, 64 }, { 0.51, 0.2, 66 } });
    controller.selection = { 1 };

    // The start 0.51 snaps to 0.5, while the unselected 0.13 stays, though it is off the grid too.
    controller.quantize(true, false);

    EXPECT_EQ(pulses(), (std::vector<P> { { 0.13, 0.3, 64 }, { 0.5, 0.2, 66 } }));
}

TEST_F(SeqControllerTest, QuantisingTwoPulsesOntoOneStepKeepsOneAndTheSelectionFollowsTheSurvivors)
{
    // Pulses 0 and 1 land on the same step of one row; the overlap clean-up drops the later one.
    setPulses({ { 0.26, 0.1, 64 }, { 0.24, 0.1, 64 }, { 0.6, 0.1, 65 } });
    // Starts 0.26 and 0.24 both snap to 0.25, and 0.6 is 4.8 steps and snaps to 0.625. Once pulse
    // 1 is dropped, pulse 2 moves down to index 1, so the selection has to become 0 and 1; an
    // index of 2 would point past the end.
    controller.selection = { 0, 1, 2 };

    controller.quantize(true, false);

    EXPECT_EQ(pulses(), (std::vector<P> { { 0.25, 0.1, 64 }, { 0.625, 0.1, 65 } }));
    EXPECT_EQ(controller.selection, (std::vector<int> { 0, 1 }));
}

TEST_F(SeqControllerTest, BackspaceRemovesTheSelectionOrEverything)
{
    setPulses({ { 0.0, 0.1, 60 }, { 0.1, 0.1, 61 }, { 0.2, 0.1, 62 }, { 0.3, 0.1, 63 }, { 0.4, 0.1, 64 } });
    controller.selection = { 1, 3 };

    controller.removeSelected();

    EXPECT_EQ(pulses(), (std::vector<P> { { 0.0, 0.1, 60 }, { 0.2, 0.1, 62 }, { 0.4, 0.1, 64 } }));
    // Two pulses went, but they make a single undo step.
    EXPECT_EQ(editor.steps(), (std::vector<juce::String> { "Piano Roll" }));

    // The first call emptied the selection, so this one finds none and removes all the remaining
    // pulses.
    controller.removeSelected();

    EXPECT_TRUE(pulses().empty());
    EXPECT_EQ(editor.steps(), (std::vector<juce::String> { "Piano Roll", "Piano Roll" }));
}

// The selection used to keep the indices of removed pulses, so the next arrow key moved whatever
// pulse had moved into them.
TEST_F(SeqControllerTest, AfterBackspaceAnArrowKeyEditsNoPulseThatMovedIntoARemovedIndex)
{
    setPulses({ { 0.0, 0.1, 60 }, { 0.1, 0.1, 61 }, { 0.2, 0.1, 62 }, { 0.3, 0.1, 63 } });
    controller.selection = { 1, 2 };
    controller.hoveredIndex = 3;

    controller.removeSelected();
    EXPECT_TRUE(controller.selection.empty());
    // The hovered pulse was at index 3, and two pulses before it were removed, so the same pulse
    // is now at index 1.
    EXPECT_EQ(controller.hoveredIndex, 1);

    controller.moveSelection(1);
    controller.transposeSelection(1);

    EXPECT_EQ(pulses(), (std::vector<P> { { 0.0, 0.1, 60 }, { 0.3, 0.1, 63 } }));
}

TEST_F(SeqControllerTest, RemovingAPulseMovesLaterSelectedIndicesDownAndDropsTheRemovedOne)
{
    setPulses({ { 0.0, 0.1, 60 }, { 0.1, 0.1, 61 }, { 0.2, 0.1, 62 }, { 0.3, 0.1, 63 } });
    // The order is deliberately not ascending. Removing pulse 1 turns 3 into 2, drops 1 and leaves
    // 0, and the selection keeps its order: 2, 0.
    controller.selection = { 3, 1, 0 };
    controller.hoveredIndex = 1;
    CallCounter changes(controller.changeBroadcaster);

    EXPECT_TRUE(controller.removePulse(1));

    EXPECT_EQ(controller.selection, (std::vector<int> { 2, 0 }));
    // The hovered pulse was the removed one, so the hover becomes -1, meaning none, and does not
    // pass to the pulse that takes index 1.
    EXPECT_EQ(controller.hoveredIndex, -1);
    // Selection and hover both changed, yet listeners hear of it once.
    EXPECT_EQ(changes.calls, 1);
    // An index past the end is refused with false and removes nothing.
    EXPECT_FALSE(controller.removePulse(7));
    EXPECT_EQ(pulses().size(), 3u);
}

TEST_F(SeqControllerTest, RemovalKeepsEveryPayloadFieldOfTheRemainingPulses)
{
    // The other tests compare only start, length and row, so a removal that lost the channel,
    // probability or enabled flag would go unnoticed there. Here the last pulse gets unusual
    // values and must carry them from index 2 to index 1.
    auto list = pulsesOf({ { 0.0, 0.1, 60 }, { 0.1, 0.1, 61 }, { 0.2, 0.1, 62 } });
    list[2].event.channel = 5;
    list[2].event.probability = 0.25f;
    list[2].enabled = false;
    sequencer().pulses = list;

    controller.removePulse(0);

    ASSERT_EQ(sequencer().pulses.size(), 2u);
    EXPECT_EQ(sequencer().pulses[1].event.channel, 5);
    EXPECT_EQ(sequencer().pulses[1].event.probability, 0.25f);
    EXPECT_FALSE(sequencer().pulses[1].enabled);
    EXPECT_EQ(sequencer().pulses[0].event.channel, 1);
}

TEST_F(SeqControllerTest, SelectAllSelectsEveryPulseAndRecordsAStepWithoutTouchingThePattern)
{
    setPulses({ { 0.0, 0.1, 60 }, { 0.1, 0.1, 61 }, { 0.2, 0.1, 62 } });
    // A selection that already holds one pulse shows that the new one replaces it, without listing
    // index 2 twice.
    controller.selection = { 2 };
    CallCounter selectionChanges(controller.changeBroadcaster);
    CallCounter patternChanges(sequencer().broadcaster);

    controller.selectAll();

    EXPECT_EQ(controller.selection, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ(selectionChanges.calls, 1);
    // Only the selection changed, so the pattern's listeners are not called, yet the editor
    // updates and an undo step is recorded.
    EXPECT_EQ(patternChanges.calls, 0);
    EXPECT_EQ(editor.updates, 1);
    EXPECT_EQ(editor.steps(), (std::vector<juce::String> { "Piano Roll" }));
}

TEST_F(SeqControllerTest, ACommitAnnouncesThePatternThenUpdatesThenRecords)
{
    setPulses({ { 0.0, 0.125, 64 } });
    controller.selection = { 0 };
    // Each entry notes how many updates the editor had seen when the listener ran, which places
    // the update between the two calls. Undo listeners therefore find an editor that is already up
    // to date.
    std::vector<std::string> order;
    Events::Listener patternListener;
    patternListener.callback = [&] { order.push_back("pattern, " + std::to_string(editor.updates) + " updates"); };
    sequencer().broadcaster.add(patternListener);
    Events::Listener undoListener;
    undoListener.callback = [&] { order.push_back("undo, " + std::to_string(editor.updates) + " updates"); };
    editor.undo.broadcaster.add(undoListener);

    controller.transposeSelection(1);

    EXPECT_EQ(order, (std::vector<std::string> { "pattern, 0 updates", "undo, 1 updates" }));
}

TEST_F(SeqControllerTest, InsideAnOpenTransactionEditsJoinIt)
{
    setPulses({ { 0.0, 0.125, 64 } });
    controller.selection = { 0 };

    // While the transaction is open the three edits record no steps of their own. The one step
    // takes the name given at the end, so the "Quantize" that quantise would record by itself does
    // not appear.
    editor.undo.beginTransaction();
    controller.transposeSelection(1);
    controller.moveSelection(1);
    controller.quantize(true, true);
    editor.undo.endTransaction("Piano Roll");

    EXPECT_EQ(editor.steps(), (std::vector<juce::String> { "Piano Roll" }));
}

TEST_F(SeqControllerTest, SelectionHelpersBroadcastOnlyOnChange)
{
    CallCounter changes(controller.changeBroadcaster);

    EXPECT_TRUE(controller.select(2));
    EXPECT_FALSE(controller.select(2));
    controller.setHoveredIndex(4);
    controller.setHoveredIndex(4);
    EXPECT_TRUE(controller.deselect(2));
    EXPECT_FALSE(controller.deselect(2));
    controller.clearSelection();

    // The three calls come from the first select, the first hover change and the first deselect.
    // The repeats change nothing, and the final clear finds the selection already empty.
    EXPECT_EQ(changes.calls, 3);
}
} // namespace
