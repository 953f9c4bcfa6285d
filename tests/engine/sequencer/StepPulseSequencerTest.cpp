/*
 * Checks the notes that come out of a step sequencer, how swing shifts them in time, and how a
 * playback slot combines the two. A sequencer scales its pulses to its length and adds a play
 * head. The swing warp then moves starts and ends within each period, and applySwing runs a slot's
 * clip and leaves the swung result in the slot's notes. The slot tests reach their sequencer or
 * note list through a ModRef, which points at an object owned by the test.
 */
#include "engine/sequencer/PlaybackSlot.h"
#include "engine/sequencer/Swing.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "engine/sequencer/modifiers/NoteList.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include "tests/engine/sequencer/TimedNotes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Kesh::Sequencer;
using Kesh::Sequencer::Testing::timedNote;
using namespace Kesh::Sequencer::Modifiers;

namespace
{
// Stricter than ==, which treats 0.0 and -0.0 as equal.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

// The initial pulse is disabled and gives no note, yet the output still gets its length and a play
// head that spans it.
TEST(StepPulseSequencer, ANewSequencerPlaysNothingButItsPlayHead)
{
    StepPulseSequencer sequencer;
    ASSERT_EQ(sequencer.pulses.size(), 1u);
    EXPECT_EQ(sequencer.pulses[0].time.start, 0.0);
    EXPECT_EQ(sequencer.pulses[0].time.length, 0.98);
    EXPECT_FALSE(sequencer.pulses[0].enabled);

    NoteEvents out;
    sequencer.process(out);
    EXPECT_TRUE(out.events.empty());
    EXPECT_EQ(out.length, 1.0);
    ASSERT_EQ(out.playHeads.size(), 1u);
    EXPECT_EQ(out.playHeads[0].start, 0.0);
    EXPECT_EQ(out.playHeads[0].length, 1.0);
    EXPECT_EQ(out.playHeads[0].playHead, sequencer.playHead);
}

// Pulse times are fractions of the sequence length. With a length of 8, {0.5, 0.25} becomes a note
// at 4.0 lasting 2.0, and the disabled third pulse is left out.
TEST(StepPulseSequencer, PulsesAreScaledToTheSequenceLength)
{
    StepPulseSequencer sequencer;
    sequencer.duration.duration = 8.0;
    sequencer.pulses = { timedNote(0, 0.25), timedNote(0.5, 0.25), timedNote(0.75, 0.1, 60, false) };
    sequencer.pulses[1].event.noteNum = 62;

    NoteEvents out;
    sequencer.process(out);
    ASSERT_EQ(out.events.size(), 2u);
    EXPECT_EQ(out.events[0].time.start, 0.0);
    EXPECT_EQ(out.events[0].time.length, 2.0);
    EXPECT_EQ(out.events[1].time.start, 4.0);
    EXPECT_EQ(out.events[1].time.length, 2.0);
    EXPECT_EQ(out.events[1].event.noteNum, 62);
}

// In mode 0 the length comes from the bars, so without bars it is 0. The pulse at 0.5 is still
// sent, but its start and length both scale to 0.
TEST(StepPulseSequencer, BarsWithoutBarsGiveNotesOfNoLength)
{
    StepPulseSequencer sequencer;
    sequencer.duration.mode = 0;
    sequencer.duration.time.bars.clear();
    sequencer.pulses = { timedNote(0.5, 0.25) };

    NoteEvents out;
    sequencer.process(out);
    ASSERT_EQ(out.events.size(), 1u);
    EXPECT_EQ(out.events[0].time.start, 0.0);
    EXPECT_EQ(out.events[0].time.length, 0.0);
}

TEST(StepPulseSequencer, ACopyGetsItsOwnPlayHead)
{
    StepPulseSequencer sequencer;
    sequencer.grid = 8;
    const auto copy = sequencer.clone();
    const auto& copied = static_cast<const StepPulseSequencer&>(*copy);
    EXPECT_EQ(copied.grid, 8);
    // Sharing the play head would make the original and its clone report their position through
    // the same object.
    EXPECT_NE(copied.playHead, sequencer.playHead);
    EXPECT_NE(copied.playHead, nullptr);
}

TEST(Swing, TheParametersFoldIntoAmountAndPeriod)
{
    struct Case
    {
        float swing;
        float reference;
        double amount;
        double period;
    };
    // Amounts near the middle pass unchanged and the extremes are pulled in symmetrically: 0.9
    // gives 0.85 and 0.1 gives 0.15. The reference is rounded before it selects a period, so 1.6
    // counts as 2, and an unknown one such as 7 falls back to a period of 1.
    const Case cases[] {
        { 1.0f, 1, 0.8995, 1.0 },  { 0.0f, 1, 0.1005, 1.0 }, { 0.75f, 1, 0.75, 1.0 },
        { 0.5f, 0, 0.5, 0.5 },     { 0.5f, 2, 0.5, 2.0 },    { 0.5f, 7, 0.5, 1.0 },
        { 0.5f, 1.6f, 0.5, 2.0 },  { 0.9f, 1, 0.85, 1.0 },   { 0.1f, 1, 0.15, 1.0 },
    };
    for (const auto& c : cases)
    {
        const auto s = SwingSettings::fromParameters(c.swing, c.reference);
        EXPECT_NEAR(s.amount, c.amount, 1e-6) << c.swing;
        EXPECT_EQ(s.period, c.period) << c.reference;
    }
}

// An amount of 0.5 has to leave times exactly alone, including negative ones. The same events go
// through all three periods without a reset, so even a rounding error in the last bit would show.
TEST(Swing, StraightTimeIsUnchangedToTheBit)
{
    NoteEvents events;
    events.events = { timedNote(0.1, 0.2), timedNote(2.7, 1.3), timedNote(-0.3, 0.1) };
    const auto before = events;
    for (const double period : { 0.5, 1.0, 2.0 })
    {
        applySwingWarp(events, { 0.5, period });
        for (std::size_t i = 0; i < before.events.size(); ++i)
        {
            EXPECT_TRUE(sameBits(events.events[i].time.start, before.events[i].time.start));
            EXPECT_TRUE(sameBits(events.events[i].time.length, before.events[i].time.length));
        }
    }
}

TEST(Swing, OffBeatsMoveLaterAndBoundariesStay)
{
    NoteEvents events;
    events.events = { timedNote(0.5, 0.25), timedNote(2.0, 0.5), timedNote(1.25, 0.75) };
    // Play heads and markers have to follow the same warp, or they would drift away from the notes
    // they belong to.
    events.playHeads.push_back({ 0.5, 0.25, nullptr, true });
    events.markers.push_back({ 0.5, 0.25, nullptr, true });

    applySwingWarp(events, { 0.6667, 1.0 });

    EXPECT_NEAR(events.events[0].time.start, 0.6667, 1e-4);
    EXPECT_NEAR(events.events[0].time.start + events.events[0].time.length, 0.845, 1e-3);
    EXPECT_NEAR(events.events[0].time.length, 0.178, 1e-3);
    // Period boundaries are fixed points, so a note on the beat is compared exactly.
    EXPECT_EQ(events.events[1].time.start, 2.0);
    // An end exactly on a period boundary stays there.
    EXPECT_NEAR(events.events[2].time.start + events.events[2].time.length, 2.0, 1e-12);
    EXPECT_NEAR(events.playHeads[0].start, 0.6667, 1e-4);
    EXPECT_NEAR(events.markers[0].start, 0.6667, 1e-4);
}

TEST(Swing, EveryReferenceWarpsWithinItsOwnPeriod)
{
    for (const double period : { 0.5, 1.0, 2.0 })
    {
        NoteEvents events;
        // Places an event in the middle of the fourth period. For a period of 0.5 that is 1.75,
        // which has to move to 1.5 + 0.75 * 0.5 = 1.875.
        events.events = { timedNote(3 * period + period / 2, 0.0) };
        applySwingWarp(events, { 0.75, period });
        EXPECT_NEAR(events.events[0].time.start, 3 * period + 0.75 * period, 1e-9) << period;
    }
}

TEST(PlaybackSlot, CompilingRunsTheClipAndCarriesTheSwing)
{
    StepPulseSequencer sequencer;
    sequencer.duration.duration = 2.0;
    sequencer.pulses = { timedNote(0.25, 0.125) };

    PlaybackSlot slot;
    slot.clip.child = Kesh::OwningPointer<Base>(new ModRef(&sequencer));
    applySwing(slot, SwingSettings::fromParameters(0.75f, 1));

    EXPECT_EQ(slot.loopLength, 2.0);
    EXPECT_EQ(slot.notes.length, 2.0);
    ASSERT_EQ(slot.notes.events.size(), 1u);
    // The pulse at 0.25 of 2 beats starts at 0.5, the middle of the first period, and the swing
    // moves it to 0.75.
    EXPECT_NEAR(slot.notes.events[0].time.start, 0.75, 1e-9);
    ASSERT_EQ(slot.notes.playHeads.size(), 1u);
    // The play head belongs to the sequencer behind the reference, so running the slot still
    // drives the original's position.
    EXPECT_EQ(slot.notes.playHeads[0].playHead, sequencer.playHead);
}

TEST(PlaybackSlot, AStoppedSlotKeepsItsLengthsButLosesItsNotes)
{
    StepPulseSequencer sequencer;
    sequencer.duration.duration = 2.0;
    sequencer.pulses = { timedNote(0, 0.5) };
    PlaybackSlot slot;
    slot.clip.child = Kesh::OwningPointer<Base>(new ModRef(&sequencer));
    applySwing(slot, {});
    ASSERT_EQ(slot.notes.events.size(), 1u);

    // Changed before the slot is stopped, so a fresh measurement of the clip would give 8. The 2.0
    // expected below shows that a stopped slot keeps its earlier lengths and drops only its notes
    // and play heads.
    sequencer.duration.duration = 8.0;
    slot.playing = false;
    applySwing(slot, {});
    EXPECT_TRUE(slot.notes.events.empty());
    EXPECT_TRUE(slot.notes.playHeads.empty());
    EXPECT_EQ(slot.loopLength, 2.0);
    EXPECT_EQ(slot.notes.length, 2.0);
}

TEST(PlaybackSlot, CopiesCloneTheClipAndMovesTakeItOver)
{
    NoteList list;
    PlaybackSlot slot;
    slot.clip.child = Kesh::OwningPointer<Base>(new ModRef(&list));
    applySwing(slot, {});

    PlaybackSlot copy = slot;
    ASSERT_NE(copy.clip.child.get(), slot.clip.child.get());
    // The clone is a separate ModRef, but it still points at the same list: copying a slot does
    // not copy what it refers to.
    EXPECT_EQ(static_cast<ModRef&>(*copy.clip.child).target, &list);
    EXPECT_EQ(copy.notes.playHeads.size(), 1u);

    // Taken before the move, so it can be shown that the child changed owner without being cloned.
    const auto* child = copy.clip.child.get();
    PlaybackSlot moved = std::move(copy);
    EXPECT_EQ(moved.clip.child.get(), child);
    // Deliberately reads the moved-from slot: its notes have to be gone and not duplicated.
    EXPECT_TRUE(copy.notes.playHeads.empty());
}
