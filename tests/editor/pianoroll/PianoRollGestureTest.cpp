/*
 * Plays whole mouse gestures into a piano roll and checks the pulses, the selection and the undo
 * steps they leave. The first test runs a table of cases, each on a new harness: set up the brush,
 * keys and pulses, run the gesture, compare. The later tests spell out single gestures where the
 * selection or the state between events matters. Pulses go straight into the sequencer's list and
 * are then broadcast; preset selections follow, since they are indices into that list. Points are
 * pixels on the harness's grid, so x / 100 gives the column and 69 - y / 100 the row, both
 * divisions rounding down.
 */
#include "tests/editor/pianoroll/PianoRollHarness.h"

#include <functional>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;
using Kesh::Audio::Plugins::VelorinArp::UIState;

using Steps = std::vector<juce::String>;
using Gesture = std::function<void(PianoRollHarness&)>;

// One row of the table: the state before a gesture, the gesture itself, and the pulses and undo
// steps expected after it. The cases fill the members by position, so the order here has to match
// the order in the table.
struct GestureCase
{
    const char* name;
    int brush;
    bool snap;
    // Held on the keyboard during the gesture: keys and modifiers.
    std::set<int> keys;
    // Given both to the polled keyboard and to the mouse events, so a modifier counts whichever of
    // the two the piano roll reads.
    int modifiers;
    std::vector<P> before;
    // Indices into `before`. Empty in the cases where the press itself has to pick the note.
    std::vector<int> selection;
    Gesture gesture;
    // Compared in list order, not by time: after the Alt drag the moved pulse at column 4 comes
    // before the copy left at column 2.
    std::vector<P> after;
    // Names of the undo steps in the order recorded. An empty list demands that the gesture
    // records none.
    Steps steps;
};

// Presses at `from`, sends one drag event per point and releases at the last point. Nothing runs
// until the returned gesture is called with a harness.
Gesture drag(juce::Point<int> from, std::vector<juce::Point<int>> through)
{
    // The points are copied, because the gesture runs after this call has returned and its
    // arguments are gone.
    return [=](PianoRollHarness& h)
    {
        h.press(from);
        for (const auto p : through)
            h.drag(p);
        // back() on an empty vector is undefined, so a drag through no points is released where it
        // was pressed.
        h.release(through.empty() ? from : through.back());
    };
}

Gesture clickAt(juce::Point<int> at)
{
    return [=](PianoRollHarness& h) { h.click(at); };
}

// Sends two complete clicks, the second with a click count of 2 and followed by the double-click
// event. A brush that acts on plain clicks therefore acts twice: the pencil draws the cell with
// the first and erases it with the second, which makes two undo steps.
Gesture doubleClickAt(juce::Point<int> at)
{
    return [=](PianoRollHarness& h) { h.doubleClick(at); };
}

const int alt = juce::ModifierKeys::altModifier;
// JUCE maps this to Command on macOS and to Ctrl on other platforms.
const int command = juce::ModifierKeys::commandModifier;
const int z = 'z';

TEST(PianoRollGestures, EachGestureLeavesThePulsesAndUndoStepsItShould)
{
    // Horizontal moves are fractions of 800 pixels, velocity moves fractions of 1100. The snapped
    // drag from x 300 to 370 adds 70 / 800 = 0.0875 to a start of 0.25; 0.3375 then snaps to
    // 0.375, which is column 3, while with Command held it stays 0.3375. Moving up 110 pixels adds
    // 110 / 1100 = 0.1 of velocity, so 0.5 becomes 0.6. In the overlap case the pulse from columns
    // 3 to 5 lands on 1 to 3, and the one ending at 2 cuts its first cell away.
    const GestureCase cases[] {
        { "pencil click on an empty cell draws one cell", UIState::pencilBrush, true, {}, 0, {}, {},
          clickAt({ 150, 550 }), { cell(1, 64) }, { "Piano Roll" } },
        { "pencil click on a pulse erases it", UIState::pencilBrush, true, {}, 0, { cell(1, 64, 2) }, {},
          clickAt({ 250, 550 }), {}, { "Piano Roll" } },
        { "pencil click on a pulse of another row draws beside it", UIState::pencilBrush, true, {}, 0,
          { cell(1, 65) }, {}, clickAt({ 150, 550 }), { cell(1, 65), cell(1, 64) }, { "Piano Roll" } },
        { "pencil drag through a row draws every cell once", UIState::pencilBrush, true, {}, 0, {}, {},
          drag({ 50, 550 }, { { 60, 555 }, { 150, 550 }, { 250, 545 }, { 350, 550 } }),
          { cell(0, 64), cell(1, 64), cell(2, 64), cell(3, 64) }, { "Piano Roll" } },
        { "pencil drag starting on a pulse erases the whole stroke", UIState::pencilBrush, true, {}, 0,
          { cell(0, 64), cell(1, 64), cell(3, 64) }, {},
          drag({ 50, 550 }, { { 150, 550 }, { 250, 550 }, { 350, 550 } }),
          {}, { "Piano Roll" } },
        { "pencil drag outside every cell changes nothing", UIState::pencilBrush, true, {}, 0, { cell(0, 64) }, {},
          drag({ 850, 550 }, { { 900, 550 } }), { cell(0, 64) }, {} },
        { "double click on empty space adds a cell", UIState::cursorBrush, true, {}, 0, {}, {},
          doubleClickAt({ 350, 150 }), { cell(3, 68) }, { "Piano Roll" } },
        { "double click on the top pixel row adds to row 69", UIState::cursorBrush, true, {}, 0, {}, {},
          doubleClickAt({ 0, 0 }), { cell(0, 69) }, { "Piano Roll" } },
        { "double click on a note removes it", UIState::cursorBrush, true, {}, 0, { cell(0, 60), cell(1, 64, 2) }, {},
          doubleClickAt({ 250, 550 }), { cell(0, 60) }, { "Piano Roll" } },
        { "double click with the velocity brush adds too", UIState::velocityBrush, true, {}, 0, {}, {},
          doubleClickAt({ 750, 1050 }), { cell(7, 59) }, { "Piano Roll" } },
        { "double click with the pencil draws and erases", UIState::pencilBrush, true, {}, 0, {}, {},
          doubleClickAt({ 150, 550 }), {}, { "Piano Roll", "Piano Roll" } },
        { "unsnapped body drag follows the pointer and keeps the row despite jitter", UIState::cursorBrush, false, {},
          0, { cell(2, 64, 2) }, {}, drag({ 300, 550 }, { { 320, 551 }, { 340, 552 } }), { { 0.3, 0.25, 64 } },
          { "Piano Roll" } },
        { "snapped body drag lands on the grid", UIState::cursorBrush, true, {}, 0, { cell(2, 64, 2) }, {},
          drag({ 300, 550 }, { { 370, 550 } }), { cell(3, 64, 2) }, { "Piano Roll" } },
        { "Command (Ctrl) held turns snapping off", UIState::cursorBrush, true, {}, command, { cell(2, 64, 2) }, {},
          drag({ 300, 550 }, { { 370, 550 } }), { { 0.3375, 0.25, 64 } }, { "Piano Roll" } },
        { "body drag one row up", UIState::cursorBrush, true, {}, 0, { cell(2, 64, 2) }, {},
          drag({ 300, 550 }, { { 300, 450 } }), { cell(2, 65, 2) }, { "Piano Roll" } },
        { "body drag moves the whole selection", UIState::cursorBrush, true, {}, 0, { cell(0, 60), cell(4, 62) },
          { 0, 1 }, drag({ 50, 950 }, { { 150, 850 } }), { cell(1, 61), cell(5, 63) }, { "Piano Roll" } },
        { "body drag onto a pulse of the same row cuts the later one", UIState::cursorBrush, true, {}, 0,
          { cell(0, 64, 2), cell(3, 64, 2) }, {}, drag({ 350, 550 }, { { 150, 550 } }),
          { cell(0, 64, 2), cell(2, 64) }, { "Piano Roll" } },
        { "right handle drag moves the end", UIState::cursorBrush, true, {}, 0, { cell(2, 64, 2) }, {},
          drag({ 396, 550 }, { { 496, 550 } }), { cell(2, 64, 3) }, { "Piano Roll" } },
        { "left handle drag moves the start and keeps the end", UIState::cursorBrush, true, {}, 0,
          { cell(2, 64, 2) }, {}, drag({ 202, 550 }, { { 102, 550 } }), { cell(1, 64, 3) }, { "Piano Roll" } },
        { "Alt drag leaves one copy behind", UIState::cursorBrush, true, {}, alt, { cell(2, 64, 2) }, {},
          drag({ 300, 550 }, { { 400, 550 }, { 500, 550 } }), { cell(4, 64, 2), cell(2, 64, 2) }, { "Piano Roll" } },
        { "a press without a move changes nothing", UIState::cursorBrush, true, {}, 0, { cell(2, 64, 2) }, {},
          clickAt({ 300, 550 }), { cell(2, 64, 2) }, {} },
        { "a drag back to where it started records nothing", UIState::cursorBrush, true, {}, 0, { cell(2, 64, 2) }, {},
          drag({ 300, 550 }, { { 300, 550 } }), { cell(2, 64, 2) }, {} },
        { "lasso selection changes no pulse", UIState::cursorBrush, true, {}, 0, { cell(1, 66), cell(3, 63) }, {},
          drag({ 50, 150 }, { { 250, 350 }, { 450, 650 } }), { cell(1, 66), cell(3, 63) }, {} },
        { "velocity drag with Z held", UIState::cursorBrush, true, { z }, 0, { { 0.25, 0.25, 64, 0.5f } }, {},
          drag({ 300, 550 }, { { 300, 440 } }), { { 0.25, 0.25, 64, 0.6f } }, { "Piano Roll" } },
        { "velocity drag stops at full velocity", UIState::velocityBrush, true, {}, 0, { { 0.25, 0.25, 64, 0.5f } },
          {}, drag({ 300, 550 }, { { 300, 0 } }), { { 0.25, 0.25, 64, 1.0f } }, { "Piano Roll" } },
        { "Z with the pencil gives the velocity brush", UIState::pencilBrush, true, { z }, 0,
          { { 0.25, 0.25, 64, 0.5f } }, {}, drag({ 300, 550 }, { { 300, 660 } }), { { 0.25, 0.25, 64, 0.4f } },
          { "Piano Roll" } },
        { "Shift and Z keep the stored pencil", UIState::pencilBrush, true, { z }, juce::ModifierKeys::shiftModifier,
          {}, {}, clickAt({ 150, 550 }), { cell(1, 64) }, { "Piano Roll" } },
        { "the right button edits as the left one does", UIState::pencilBrush, true, {}, 0, {}, {},
          [](PianoRollHarness& h)
          {
              // Replaces the harness's default left button instead of joining it, so the events
              // report the right button alone.
              h.buttonModifiers = juce::ModifierKeys::rightButtonModifier;
              h.click({ 150, 550 });
          },
          { cell(1, 64) }, { "Piano Roll" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so that no pulse, held key or undo step carries over from
        // the one before.
        PianoRollHarness h;
        h.state.ui.brush = c.brush;
        h.state.ui.snap = c.snap;
        h.held.keys = c.keys;
        h.held.modifiers = c.modifiers;
        h.eventModifiers = c.modifiers;
        h.pulses() = pulsesOf(c.before);
        h.sequencer().broadcaster.call();
        h.controller->selection = c.selection;

        c.gesture(h);

        EXPECT_EQ(listOf(h.pulses()), c.after);
        EXPECT_EQ(h.editor.steps(), c.steps);
        EXPECT_EQ(h.editor.undo.depth, 0) << "the gesture left its transaction open";
        // The state of an Alt drag has to be gone after each case, or the next drag would start
        // with a copy already pending.
        EXPECT_TRUE(h.controller->dragCopy.empty());
        EXPECT_FALSE(h.controller->duplicated);
    }
}

TEST(PianoRollGestures, ClicksSelectNotesAndShiftToggles)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(0, 64), cell(2, 64), cell(4, 64) });
    h.sequencer().broadcaster.call();

    h.click({ 50, 550 });
    EXPECT_EQ(h.controller->selection, (std::vector<int> { 0 }));

    // Set on the events only; the polled keyboard still reports no modifier, so the toggling has
    // to come from what the event says.
    h.eventModifiers = juce::ModifierKeys::shiftModifier;
    h.click({ 250, 550 });
    h.click({ 450, 550 });
    EXPECT_EQ(h.controller->selection, (std::vector<int> { 0, 1, 2 }));
    // The second Shift click on the same note takes index 1 out again and leaves its neighbours
    // selected.
    h.click({ 250, 550 });
    EXPECT_EQ(h.controller->selection, (std::vector<int> { 0, 2 }));

    // A plain click on a note of the selection keeps the whole selection, so it can be dragged.
    h.eventModifiers = 0;
    h.click({ 450, 550 });
    EXPECT_EQ(h.controller->selection, (std::vector<int> { 0, 2 }));

    // A plain click on another note selects only that one; one on empty space clears.
    h.click({ 250, 550 });
    EXPECT_EQ(h.controller->selection, (std::vector<int> { 1 }));
    h.click({ 650, 550 });
    EXPECT_TRUE(h.controller->selection.empty());
    // Selecting by click is not an edit: none of the clicks above may leave an undo step.
    EXPECT_TRUE(h.editor.steps().empty());
}

TEST(PianoRollGestures, TheLassoSelectsWhatItCrossesAndReleasesWhatItLeaves)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(1, 66), cell(3, 63), cell(6, 60) });
    h.sequencer().broadcaster.call();

    // Column 0 of row 68 is empty, so the press starts a lasso and not a note drag.
    h.press({ 50, 150 });
    // The rectangle now reaches x 450 and y 650. It covers the pulse at x 100, y 300 and touches
    // the one at x 300, y 600; the third, at x 600, y 900, stays outside.
    h.drag({ 450, 650 });
    EXPECT_EQ(h.controller->selection, (std::vector<int> { 0, 1 }));
    // Shrinking the rectangle to x 250 leaves the pulse at x 300 outside, so index 1 has to drop
    // out during the same drag.
    h.drag({ 250, 350 });
    EXPECT_EQ(h.controller->selection, (std::vector<int> { 0 }));
    h.release({ 250, 350 });

    // The release must detach the lasso, or it would go on receiving the piano roll's mouse
    // events.
    EXPECT_FALSE(h.lassoListens());
    EXPECT_EQ(h.controller->selection, (std::vector<int> { 0 }));
    EXPECT_TRUE(h.editor.steps().empty());
}

TEST(PianoRollGestures, ASecondLassoOverTheSameNotesSelectsThemAgain)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(1, 66), cell(3, 63) });
    h.sequencer().broadcaster.call();

    h.press({ 50, 150 });
    h.drag({ 450, 650 });
    h.release({ 450, 650 });
    ASSERT_EQ(h.controller->selection, (std::vector<int> { 0, 1 }));

    // A click on empty space clears the selection; the next lasso starts afresh.
    h.click({ 650, 150 });
    // Stops the test here if the selection survived, as the second lasso would then prove nothing.
    ASSERT_TRUE(h.controller->selection.empty());
    h.press({ 50, 150 });
    // Smaller than the first lasso: it crosses pulse 0 again but ends above pulse 1, whose row
    // starts at y 600.
    h.drag({ 250, 450 });
    h.release({ 250, 450 });

    EXPECT_EQ(h.controller->selection, (std::vector<int> { 0 }));
}

TEST(PianoRollGestures, TheMouseUpCleanUpLeavesNoSelectedIndexOnAnotherPulse)
{
    // The drag lands the selected pulse on top of pulse 1 of the same row; the clean-up removes
    // pulse 1, and pulse 2 moves into its index.
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(0, 64), cell(4, 64), cell(6, 62) });
    h.sequencer().broadcaster.call();
    h.controller->selection = { 0, 2 };

    h.press({ 50, 550 });
    // Moves by 400 pixels, which is four columns. Pulse 0 goes from column 0 to 4, while pulse 2
    // would go from 6 to 10 and stops at 7, the last column, so the distance between the two is
    // not kept.
    h.drag({ 450, 550 });
    h.release({ 450, 550 });

    EXPECT_EQ(listOf(h.pulses()), (std::vector<P> { cell(4, 64), cell(7, 62) }));
    // Index 2 has become 1 with the removal of the pulse before it; a selection left at { 0, 2 }
    // would point past the end of the list.
    EXPECT_EQ(h.controller->selection, (std::vector<int> { 0, 1 }));

    // The next arrow key moves the two pulses that were dragged, and nothing else.
    h.pressKey(juce::KeyPress::upKey);
    EXPECT_EQ(listOf(h.pulses()), (std::vector<P> { cell(4, 65), cell(7, 63) }));
}

TEST(PianoRollGestures, ADoubleClickRemovalLeavesNoSelectedIndexOnAnotherPulse)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(0, 64), cell(2, 64), cell(4, 64) });
    h.sequencer().broadcaster.call();

    // The first of the two clicks selects pulse 0. Once that pulse is removed, index 0 belongs to
    // the pulse at column 2, so the selection has to be dropped with it.
    h.doubleClick({ 50, 550 });

    EXPECT_EQ(listOf(h.pulses()), (std::vector<P> { cell(2, 64), cell(4, 64) }));
    EXPECT_TRUE(h.controller->selection.empty());
    // With a stale index 0 this key would move the pulse at column 2; without a selection it
    // changes nothing.
    h.pressKey(juce::KeyPress::rightKey);
    EXPECT_EQ(listOf(h.pulses()), (std::vector<P> { cell(2, 64), cell(4, 64) }));
}

TEST(PianoRollGestures, DestroyingThePianoRollDuringADragClosesTheGesture)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(0, 64, 2), cell(4, 64, 2) });
    h.sequencer().broadcaster.call();

    h.press({ 50, 550 });
    h.drag({ 450, 550 });
    // The editing area replaces the piano roll (the engine switched patterns) before the release;
    // the old controller goes first, as the controller owner deletes it before it broadcasts.
    h.controller.reset();
    // The piano roll was built over the controller and is destroyed after it, so this order also
    // covers a teardown in which the controller is already gone.
    h.roll.reset();

    EXPECT_EQ(h.editor.undo.depth, 0);
    // The interrupted drag still counts as one edit and can be undone as one.
    EXPECT_EQ(h.editor.steps(), (Steps { "Piano Roll" }));
    // The moved pulse was cut where it overlapped: the pattern is left as a release leaves it.
    EXPECT_EQ(listOf(h.pulses()), (std::vector<P> { cell(4, 64, 2) }));

    // Later edits record their own steps again.
    h.rebuild();
    h.state.ui.brush = UIState::pencilBrush;
    // Column 1 of row 68 is empty, so the pencil draws there and must record a second step of its
    // own.
    h.click({ 150, 150 });
    EXPECT_EQ(h.editor.steps(), (Steps { "Piano Roll", "Piano Roll" }));
}
} // namespace
