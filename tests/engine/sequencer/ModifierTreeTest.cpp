/*
 * Builds small trees of modifiers, runs process on them and compares the start and length of the
 * notes that come out. A NoteEvents value is passed into each node and carries the notes, the play
 * heads and a length; nodes differ in whether they replace, cut, shift or append to what it
 * already holds. Several tests therefore fill the output beforehand to show what survives. The
 * last tests cover cloning, where each node type decides what is shared, copied or left behind.
 */
#include "engine/sequencer/modifiers/Clip.h"
#include "engine/sequencer/modifiers/Empty.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "engine/sequencer/modifiers/NoteList.h"
#include "engine/sequencer/modifiers/Pattern.h"
#include "engine/sequencer/modifiers/TimedClip.h"

#include "tests/engine/sequencer/TimedNotes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kesh::Sequencer;
using Kesh::Sequencer::Testing::timedNote;
using namespace Kesh::Sequencer::Modifiers;

namespace
{
// A note list over bars of 4/4 holding notes of length 1 at the given starts.
Kesh::OwningPointer<Base> noteList(std::vector<double> starts, int bars = 1)
{
    // Each default bar is 4 long, so a list with one bar ends at 4 and a note starting at 3.5
    // comes out cut to 0.5.
    auto list = std::make_unique<NoteList>();
    list->time.bars.assign(static_cast<std::size_t>(bars), Bar {});
    for (const auto s : starts)
        list->notes.add(timedNote(s, 1.0));
    return list;
}

std::vector<std::pair<double, double>> spans(const NoteEvents& events)
{
    std::vector<std::pair<double, double>> result;
    for (const auto& e : events.events)
        result.emplace_back(e.time.start, e.time.length);
    return result;
}

// The tolerance absorbs rounding from cuts and shifts, such as 3 - 2.9. A size mismatch returns
// from this helper before the loop can index past the end, but the calling test carries on.
void expectSpans(const NoteEvents& events, const std::vector<std::pair<double, double>>& expected)
{
    const auto actual = spans(events);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-12) << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-12) << i;
    }
}
} // namespace

TEST(ModifierTree, ADisabledClipLeavesItsOutputUntouched)
{
    Clip clip;
    clip.child = noteList({ 0, 1 });
    clip.enabled = false;

    // The length of 3 is set beforehand so that a disabled clip which still cleared or overwrote
    // its output would be noticed.
    NoteEvents out;
    out.length = 3.0;
    clip.process(out);
    EXPECT_TRUE(out.events.empty());
    EXPECT_TRUE(out.playHeads.empty());
    EXPECT_EQ(out.length, 3.0);
}

TEST(ModifierTree, AClipWindowCutsAndMovesItsChildsOutput)
{
    Clip clip;
    clip.child = noteList({ 0.5, 1, 2.9, 3 });
    // The window starts at 1 and is 2 long, so it covers 1 up to but not including 3. The note at
    // 0.5 is dropped although it sounds until 1.5, and the one at 3 is dropped too. The note at
    // 2.9 is cut to 0.1 and moves to 1.9.
    clip.time = { 1, 2 };

    NoteEvents out;
    clip.process(out);
    expectSpans(out, { { 0, 1 }, { 1.9, 0.1 } });
    EXPECT_EQ(out.length, 2.0);
}

TEST(ModifierTree, AClipWindowWithoutLengthNeitherCutsNorShifts)
{
    Clip clip;
    clip.child = noteList({ 0.5, 3 });
    // A length of 0 turns the window off, so the start of -1 has no effect either and the output
    // keeps the child's length of 4.
    clip.time = { -1, 0 };

    NoteEvents out;
    clip.process(out);
    expectSpans(out, { { 0.5, 1 }, { 3, 1 } });
    EXPECT_EQ(out.length, 4.0);
}

TEST(ModifierTree, ATimedClipAppendsItsClipMovedToItsStart)
{
    TimedClip timed;
    timed.clip.child = noteList({ 0, 3 });
    // Notes at 0 and 3 land at 8 and 11, and the list's play head moves along to 8. The output's
    // own length stays 2 although the notes lie beyond it, because a timed clip only adds to it.
    timed.time = { 8, 0 };

    NoteEvents out;
    out.length = 2.0;
    timed.process(out);
    expectSpans(out, { { 8, 1 }, { 11, 1 } });
    EXPECT_EQ(out.length, 2.0);
    ASSERT_EQ(out.playHeads.size(), 1u);
    EXPECT_EQ(out.playHeads[0].start, 8.0);
}

TEST(ModifierTree, APatternPlacesClipsAndCutsThemToItsBars)
{
    Pattern pattern;
    // Mode 0 takes the length from the bars, two of 4 here. The second clip's last note would
    // start at 6 + 3 = 9, past the end at 8, and is dropped.
    pattern.duration.mode = 0;
    pattern.duration.time.bars = { {}, {} };
    for (const double at : { 0.0, 6.0 })
    {
        TimedClip timed;
        timed.clip.child = noteList({ 0, 3 });
        timed.time = { at, 0 };
        pattern.clips.push_back(timed);
    }

    NoteEvents out;
    pattern.process(out);
    expectSpans(out, { { 0, 1 }, { 3, 1 }, { 6, 1 } });
    EXPECT_EQ(out.length, 8.0);

    // The nested note lists add play heads of their own, so the pattern's is found by its pointer
    // and not by its place in the vector.
    const auto patternHead = std::find_if(out.playHeads.begin(), out.playHeads.end(),
                                          [&](const auto& e) { return e.playHead == pattern.playHead; });
    ASSERT_NE(patternHead, out.playHeads.end());
    EXPECT_EQ(patternHead->start, 0.0);
    EXPECT_EQ(patternHead->length, 8.0);
    EXPECT_TRUE(patternHead->enabled);
}

TEST(ModifierTree, ANoteListReplacesNotesAndAddsAPlayHead)
{
    auto list = noteList({ 1, 3.5 });
    // From here on the name means this reference and hides the helper function. The cast holds
    // because the helper creates a NoteList.
    auto& noteList = static_cast<NoteList&>(*list);

    NoteEvents out;
    out.events.add(timedNote(0.25, 1));
    // Unlike the note above, which is replaced, this play head is kept. It is cut at the end of
    // the bar: from 2 to 4 leaves a length of 2.
    out.playHeads.push_back({ 2.0, 4.0, nullptr, true });
    noteList.process(out);

    expectSpans(out, { { 1, 1 }, { 3.5, 0.5 } });
    EXPECT_EQ(out.length, 4.0);
    ASSERT_EQ(out.playHeads.size(), 2u);
    EXPECT_EQ(out.playHeads[0].length, 2.0);
    EXPECT_EQ(out.playHeads[1].playHead, noteList.playHead);
    EXPECT_EQ(out.playHeads[1].length, 4.0);
}

TEST(ModifierTree, AModRefCloneFollowsItsTarget)
{
    auto target = noteList({ 1 });
    // The reference is given a raw pointer, so the list still belongs to target, which is declared
    // first and outlives both the reference and its clone.
    ModRef ref(target.get());
    ref.name = "ref";
    const auto copy = ref.clone();
    EXPECT_TRUE(copy->name.isEmpty());

    NoteEvents direct, viaClone;
    target->process(direct);
    copy->process(viaClone);
    EXPECT_EQ(spans(direct), spans(viaClone));

    // This note is added after cloning. The clone has to deliver it as well, which a copied list
    // would not.
    static_cast<NoteList&>(*target).notes.add(timedNote(2, 1));
    NoteEvents later;
    copy->process(later);
    EXPECT_EQ(later.events.size(), 2u);
}

TEST(ModifierTree, CopiesShareOrCloneAsTheirNodeDemands)
{
    Clip clip;
    clip.name = "clip";
    clip.child = noteList({ 0 });
    int calls = 0;
    Kesh::Events::Listener listener;
    listener.callback = [&] { ++calls; };
    clip.broadcaster.add(listener);

    // A clip's clone takes over the name, whereas that of a ModRef starts without one. Listeners
    // stay with the original, so calling the clone's broadcaster leaves the count at 0.
    const auto copy = clip.clone();
    auto& copied = static_cast<Clip&>(*copy);
    EXPECT_EQ(copied.name, "clip");
    // The child is cloned, and the list's play head is shared with the clone.
    ASSERT_NE(copied.child.get(), clip.child.get());
    EXPECT_EQ(static_cast<NoteList&>(*copied.child).playHead, static_cast<NoteList&>(*clip.child).playHead);
    copied.broadcaster.call();
    EXPECT_EQ(calls, 0);

    Pattern pattern;
    const auto patternCopy = pattern.clone();
    EXPECT_EQ(static_cast<Pattern&>(*patternCopy).playHead, pattern.playHead);
}

TEST(ModifierTree, ANewClipHoldsAnEmptyChild)
{
    Clip clip;
    // Code that uses a new clip can rely on a child being there; processing it gives no events and
    // a length of 0.
    ASSERT_NE(clip.child, nullptr);
    EXPECT_NE(dynamic_cast<Empty*>(clip.child.get()), nullptr);
    NoteEvents out;
    clip.process(out);
    EXPECT_TRUE(out.events.empty());
    EXPECT_EQ(out.length, 0.0);
}
