/*
 * Tests copying a pattern to a clipboard that the whole process shares and pasting it over another
 * pattern. A paste is given a component. If that component sits inside an editor, the paste also
 * runs the editor's update step, which rebuilds the slots, and records one undo step named
 * "Paste". The stub editor below supplies both roles and counts its updates, while the undo
 * manager takes its snapshots by reflecting the pattern list.
 */
#include "engine/product/patterns/LivePatterns.h"
#include "engine/product/ui/UpdateContainer.h"
#include "framework/reflection/ChildContainerSerializer.h"
#include "framework/singleton/Singleton.h"
#include "framework/undo/Manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Audio::Plugins::VelorinArp;

// The pieces of the product state a paste touches, saved whole for the undo snapshots.
struct PatternState
{
    void reflect(ReflectorBase& reflector) { live.reflectPatternList(*Reflector::asReflector(&reflector)); }

    // Declared ahead of `live`, which is built from both and must not outlive them.
    Array<Assignment, MIDIMap::numPads> pads;
    Atomic<int> requested { -1 };
    LivePatterns live { pads, requested };
};

// The editor as the clipboard sees it: the undo holder and the update step that rebuilds the slots.
struct EditorStub : juce::Component, Undo::Holder, GUI::UpdateContainer
{
    // The preview becomes a child of this component, which lets a paste reach the editor from it.
    explicit EditorStub(PatternState& stateToUse) : state(stateToUse) { addAndMakeVisible(preview); }

    Undo::Interface& getInterface() override { return undo; }
    void update() override
    {
        ++updates;
        state.live.rebuildSlots();
    }

    PatternState& state;
    Undo::Manager undo { state };
    juce::Component preview;
    int updates = 0;
};

struct PatternClipboard : ::testing::Test
{
    Pattern& pattern(size_t index) { return *state.live.patterns[index]; }

    static void draw(Pattern& p, double start, int row)
    {
        // Reuses the pattern's first pulse instead of adding one, so a drawn pattern still holds a
        // single pulse.
        auto& pulse = p.sequencer.pulses.front();
        pulse.enabled = true;
        pulse.time = { start, 0.25 };
        pulse.event.noteNum = row;
    }

    // The state comes first because the editor, and the undo manager inside it, refer to it for as
    // long as they live.
    PatternState state;
    EditorStub editor { state };
};

TEST_F(PatternClipboard, PasteBeforeAnyCopyGivesTheDefaultPatternAsOneUndoableStep)
{
    // An earlier test in the same process may already have created the clipboard and filled it.
    // The default content can then no longer be expected, so the test is skipped.
    if (Singleton::getInstanceWithoutCreating<Pattern>() != nullptr)
        GTEST_SKIP() << "the clipboard already exists in this process";

    auto& target = pattern(3);
    target.time.bars = { { 7, 8 } };
    target.multiply = true;
    draw(target, 0.5, 60);
    // Kept for comparison, because a paste must give the target a new play head and not leave the
    // old one running.
    const auto oldPlayHead = target.sequencer.playHead;

    Pattern::pasteFromClipboard(target, editor.preview);

    const Pattern fresh;
    ASSERT_EQ(target.time.bars.size(), 1u);
    EXPECT_EQ(target.time.bars[0].num, 4);
    EXPECT_EQ(target.time.bars[0].denum, 4);
    EXPECT_FALSE(target.multiply);
    ASSERT_EQ(target.sequencer.pulses.size(), 1u);
    EXPECT_FALSE(target.sequencer.pulses[0].enabled);
    EXPECT_EQ(target.sequencer.grid, fresh.sequencer.grid);
    EXPECT_EQ(target.sequencer.pulseLength, fresh.sequencer.pulseLength);
    EXPECT_NE(target.sequencer.playHead, oldPlayHead);

    EXPECT_EQ(editor.updates, 1);
    EXPECT_EQ(state.live.live.slots.slots.size(), 8u) << "the slots were rebuilt";
    // The history begins with one entry for the starting state, so a single recorded step makes
    // two.
    ASSERT_EQ(editor.undo.history.size(), 2u);
    EXPECT_EQ(editor.undo.history.back().name, "Paste");
}

TEST_F(PatternClipboard, PasteGivesThePatternAsItWasWhenCopied)
{
    auto& source = pattern(2);
    source.time.bars = { { 3, 4 }, { 4, 4 } };
    source.multiply = true;
    source.sequencer.name = "Copied";
    source.sequencer.grid = 8;
    draw(source, 0.25, 64);
    Pattern::copyToClipboard(source);
    EXPECT_EQ(editor.undo.history.size(), 1u) << "a copy records nothing";

    // The source changes after the copy. The paste must still give the earlier bars, grid and
    // pulse, which shows that the clipboard holds its own copy and not a link to the source.
    source.time.bars = { { 5, 8 } };
    draw(source, 0.75, 66);
    source.sequencer.grid = 2;

    int redraws = 0;
    Events::Listener redraw;
    redraw.callback = [&redraws] { ++redraws; };
    // This listener joins the target before the paste. It must still be attached afterwards and be
    // called exactly once.
    pattern(5).sequencer.broadcaster.add(redraw);

    Pattern::pasteFromClipboard(pattern(5), editor.preview);

    const auto& target = pattern(5);
    ASSERT_EQ(target.time.bars.size(), 2u);
    EXPECT_EQ(target.time.bars[0].num, 3);
    EXPECT_TRUE(target.multiply);
    EXPECT_EQ(target.sequencer.name, "Copied");
    EXPECT_EQ(target.sequencer.grid, 8);
    ASSERT_EQ(target.sequencer.pulses.size(), 1u);
    EXPECT_EQ(target.sequencer.pulses[0].time.start, 0.25);
    EXPECT_EQ(target.sequencer.pulses[0].event.noteNum, 64);
    EXPECT_EQ(redraws, 1);

    // The compiled slot follows the pasted pattern: 7 beats × grid 8.
    EXPECT_DOUBLE_EQ(state.live.live.slots.slots[5].loopLength, 56.0);
    ASSERT_EQ(state.live.live.slots.slots[5].notes.events.size(), 1u);
    // The pulse starts at 0.25 of the 56 beats, which is beat 14.
    EXPECT_DOUBLE_EQ(state.live.live.slots.slots[5].notes.events[0].time.start, 14.0);
}

TEST_F(PatternClipboard, PastingAPatternOntoItselfStillRestartsItsPlayHeadAndRecordsPaste)
{
    auto& p = pattern(1);
    draw(p, 0.5, 62);
    Pattern::copyToClipboard(p);
    const auto oldPlayHead = p.sequencer.playHead;

    // The content stays the same here, so only the new play head and the history show that the
    // paste was carried out in full.
    Pattern::pasteFromClipboard(p, editor.preview);

    EXPECT_NE(p.sequencer.playHead, oldPlayHead);
    ASSERT_EQ(p.sequencer.pulses.size(), 1u);
    EXPECT_EQ(p.sequencer.pulses[0].event.noteNum, 62);
    ASSERT_EQ(editor.undo.history.size(), 2u);
    EXPECT_EQ(editor.undo.history.back().name, "Paste");
}

TEST_F(PatternClipboard, UndoAfterAPasteRestoresTheTargetsContent)
{
    draw(pattern(0), 0.25, 60);
    Pattern::copyToClipboard(pattern(0));

    auto& target = pattern(6);
    target.time.bars = { { 6, 8 } };
    draw(target, 0.75, 67);
    // Records the drawn content as a step of its own. Undo goes back to the previous snapshot, and
    // without this step that would be the starting state from before the drawing.
    editor.undo.beginTransaction();
    editor.undo.markChanged();
    editor.undo.endTransaction("Draw");

    Pattern::pasteFromClipboard(target, editor.preview);
    ASSERT_EQ(pattern(6).sequencer.pulses.front().event.noteNum, 60);

    editor.undo.undo();

    // Looks the pattern up again instead of using `target`, because undo loads the list anew and
    // the check should not depend on the old object still being there.
    const auto& restored = pattern(6);
    ASSERT_EQ(restored.time.bars.size(), 1u);
    EXPECT_EQ(restored.time.bars[0].num, 6);
    EXPECT_EQ(restored.time.bars[0].denum, 8);
    ASSERT_EQ(restored.sequencer.pulses.size(), 1u);
    EXPECT_EQ(restored.sequencer.pulses[0].event.noteNum, 67);
    EXPECT_EQ(restored.sequencer.pulses[0].time.start, 0.75);
}

TEST_F(PatternClipboard, PasteOutsideAnEditorCopiesWithoutAnUndoStep)
{
    draw(pattern(0), 0.5, 61);
    Pattern::copyToClipboard(pattern(0));

    // This component has no parent, so there is no editor to find from it. The content is still
    // copied, but no update runs and the history keeps its one starting entry.
    juce::Component loose;
    Pattern::pasteFromClipboard(pattern(4), loose);

    EXPECT_EQ(pattern(4).sequencer.pulses.front().event.noteNum, 61);
    EXPECT_EQ(editor.updates, 0);
    EXPECT_EQ(editor.undo.history.size(), 1u);
}
} // namespace
