/*
 * Presses single keys through the editor's key handler and checks how the piano roll's commands
 * change the pulses, the selection, the stored brush and the undo steps. A table covers the
 * commands one by one, each on a new harness. Two further tests press keys at awkward moments: in
 * the middle of a lasso, and after the piano roll has been destroyed. The harness marks a key as
 * held before the handler sees it and lets it go afterwards, so commands that poll the keyboard
 * find it down.
 */
#include "tests/editor/pianoroll/PianoRollHarness.h"

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;
using Kesh::Audio::Plugins::VelorinArp::UIState;

using Steps = std::vector<juce::String>;

// One row of the table, filled in by position: the state before the key, the key, and the state
// expected after it.
struct KeyCase
{
    const char* name;
    int brush;
    // Keys already down before the command key is pressed, such as Z.
    std::set<int> held;
    int modifiers;
    std::vector<P> before;
    // Indices in any order: the backspace case passes { 2, 0 }, and both pulses must go even
    // though each removal can shift the indices behind it.
    std::vector<int> selection;
    int key;
    std::vector<P> after;
    std::vector<int> selectionAfter;
    Steps steps;
    // The stored brush, which Z overrides only while it is held and must not change.
    int brushAfter;
};

TEST(PianoRollKeys, EachKeyCommandEditsThePatternAsItShould)
{
    const int cursor = UIState::cursorBrush;
    const int pencil = UIState::pencilBrush;
    const int velocity = UIState::velocityBrush;
    const int up = juce::KeyPress::upKey;
    const int down = juce::KeyPress::downKey;
    const int left = juce::KeyPress::leftKey;
    const int right = juce::KeyPress::rightKey;
    const int backspace = juce::KeyPress::backspaceKey;
    const std::vector<P> three { cell(0, 60), cell(3, 62), cell(5, 64) };

    // For the quantise cases the pulse starts at 0.13 and ends at 0.43, on a grid of 0.125. Q
    // moves the start to 0.125 and keeps the length of 0.3. W moves the end to 0.375, so the
    // length becomes 0.375 - 0.13 = 0.245. E does both and gets 0.25. The brush keys compare with
    // the brush in force, not the stored one: with Z held that is the velocity brush, so 3 does
    // nothing, while 2 acts even when the pencil is already stored.
    const KeyCase cases[] {
        { "right moves the selection one step", cursor, {}, 0, three, { 1 }, right,
          { cell(0, 60), cell(4, 62), cell(5, 64) }, { 1 }, { "Piano Roll" }, cursor },
        { "right on the last step wraps to the start", cursor, {}, 0, { cell(7, 64) }, { 0 }, right, { cell(0, 64) },
          { 0 }, { "Piano Roll" }, cursor },
        { "left on the first step wraps to the last and ends at 1", cursor, {}, 0, { cell(0, 64, 2) }, { 0 }, left,
          { cell(7, 64) }, { 0 }, { "Piano Roll" }, cursor },
        { "left without a selection does nothing", cursor, {}, 0, three, {}, left, three, {}, {}, cursor },
        { "right without a selection does nothing", cursor, {}, 0, three, {}, right, three, {}, {}, cursor },
        { "up transposes and wraps at the top", cursor, {}, 0, { cell(0, 69), cell(1, 64) }, { 0, 1 }, up,
          { cell(0, 59), cell(1, 65) }, { 0, 1 }, { "Piano Roll" }, cursor },
        { "down wraps at the bottom", cursor, {}, 0, { cell(0, 59) }, { 0 }, down, { cell(0, 69) }, { 0 },
          { "Piano Roll" }, cursor },
        { "up without a selection does nothing", cursor, {}, 0, three, {}, up, three, {}, {}, cursor },
        { "q quantises starts", cursor, {}, 0, { { 0.13, 0.3, 64 } }, {}, 'q', { { 0.125, 0.3, 64 } }, {},
          { "Quantize" }, cursor },
        { "w quantises ends", cursor, {}, 0, { { 0.13, 0.3, 64 } }, {}, 'w', { { 0.13, 0.245, 64 } }, {},
          { "Quantize" }, cursor },
        { "e quantises both", cursor, {}, 0, { { 0.13, 0.3, 64 } }, {}, 'e', { { 0.125, 0.25, 64 } }, {},
          { "Quantize" }, cursor },
        { "a selects all", cursor, {}, 0, three, { 2 }, 'a', three, { 0, 1, 2 }, { "Piano Roll" }, cursor },
        { "backspace removes the selection and drops it", cursor, {}, 0, three, { 2, 0 }, backspace, { cell(3, 62) },
          {}, { "Piano Roll" }, cursor },
        { "backspace without a selection empties the pattern", cursor, {}, 0, three, {}, backspace, {}, {},
          { "Piano Roll" }, cursor },
        { "a key with Shift held is not a command", cursor, {}, juce::ModifierKeys::shiftModifier, three, { 1 }, right,
          three, { 1 }, {}, cursor },
        { "a key with Ctrl held is not a command", cursor, {}, juce::ModifierKeys::commandModifier, three, { 1 },
          backspace, three, { 1 }, {}, cursor },
        { "2 picks the pencil and clears the selection", cursor, {}, 0, three, { 1 }, '2', three, {}, {}, pencil },
        { "2 with the pencil does nothing", pencil, {}, 0, three, { 1 }, '2', three, { 1 }, {}, pencil },
        { "2 with Z held switches to the pencil, recording nothing unchanged", pencil, { 'z' }, 0, three, { 1 }, '2',
          three, {}, {}, pencil },
        { "3 picks the velocity brush", cursor, {}, 0, three, { 1 }, '3', three, { 1 }, {}, velocity },
        { "3 with Z held does nothing", cursor, { 'z' }, 0, three, { 1 }, '3', three, { 1 }, {}, cursor },
        { "1 picks the cursor", velocity, {}, 0, three, { 1 }, '1', three, { 1 }, {}, cursor },
        { "a brush key clears overlaps left in the pattern", pencil, {}, 0, { cell(0, 64, 2), cell(1, 64, 2) }, {},
          '1', { cell(0, 64, 2), cell(2, 64) }, {}, { "Clear Overlaps" }, cursor },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PianoRollHarness h;
        h.state.ui.brush = c.brush;
        h.held.keys = c.held;
        // The key press takes its modifiers from here; the mouse events' modifiers play no part in
        // these cases.
        h.held.modifiers = c.modifiers;
        h.pulses() = pulsesOf(c.before);
        h.sequencer().broadcaster.call();
        h.controller->selection = c.selection;

        h.pressKey(c.key);

        EXPECT_EQ(listOf(h.pulses()), c.after);
        EXPECT_EQ(h.controller->selection, c.selectionAfter);
        // Also covers commands that leave the pulses alone: selecting all records a step, while
        // picking a brush records one only if overlaps had to be cleared.
        EXPECT_EQ(h.editor.steps(), c.steps);
        EXPECT_EQ(h.state.ui.brush, c.brushAfter);
    }
}

TEST(PianoRollKeys, ABrushKeyDuringAGestureEndsTheLassoAndTheGesture)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(1, 66) });
    h.sequencer().broadcaster.call();

    h.press({ 50, 150 });
    h.drag({ 250, 450 });
    // Without a running lasso the rest of the test would pass for the wrong reason, so it stops
    // here.
    ASSERT_TRUE(h.lassoListens());

    h.pressKey('2');

    EXPECT_FALSE(h.lassoListens());
    EXPECT_EQ(h.editor.undo.depth, 0);
    EXPECT_EQ(h.state.ui.brush, UIState::pencilBrush);
    h.release({ 250, 450 });
    // The late release finds the gesture already closed and must not close it again, which would
    // upset the depth of 0.
    EXPECT_EQ(h.editor.undo.depth, 0);
    EXPECT_TRUE(h.editor.steps().empty());
}

TEST(PianoRollKeys, DestroyingThePianoRollRemovesItsKeyCommands)
{
    PianoRollHarness h;
    h.pulses() = pulsesOf({ cell(1, 66) });
    // Only the piano roll goes. The controller, the key map and the handler live on, so a command
    // left in the map could still be reached by the keys below.
    h.roll.reset();

    h.pressKey('a');
    h.pressKey(juce::KeyPress::backspaceKey);

    EXPECT_EQ(h.pulses().size(), 1u);
    // The pulse count alone would not show a surviving select-all, which changes no pulse but
    // records a step.
    EXPECT_TRUE(h.editor.steps().empty());
}
} // namespace
