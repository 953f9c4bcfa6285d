/*
 * Checks how step sequencers are joined into longer sequences and how those follow the bars of a
 * loop. A TimedSteps plays its sequencers one after another, an EventsContainer repeats each
 * TimedSteps until its loop time is full, and a LoopFitter wraps such a container. BarParams edits
 * a bar of the loop time, and the container has to answer by adding, removing or rescaling
 * sequencers without being called directly. Small helpers build the sequences and reduce the
 * output to sorted start times.
 */
#include "engine/sequencer/modifiers/BarParams.h"
#include "engine/sequencer/modifiers/EventsContainer.h"
#include "engine/sequencer/modifiers/LoopFitter.h"
#include "engine/sequencer/modifiers/TimedSteps.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kesh::Sequencer;
using namespace Kesh::Sequencer::Modifiers;

namespace
{
// Builds a sequencer with a fixed length in beats. The pulses are pairs of start and length given
// as fractions of that length, and an empty list makes it silent.
Kesh::OwningPointer<StepPulseSequencer> sequencer(double duration, std::vector<std::pair<double, double>> pulses)
{
    auto s = std::make_unique<StepPulseSequencer>();
    s->duration.duration = duration;
    s->duration.mode = 1;
    // Removes the disabled pulse that a new sequencer starts with, so the list holds exactly what
    // the caller passed.
    s->pulses.clear();
    for (const auto& [start, length] : pulses)
    {
        TimedEvent<NoteEvent> e;
        e.time = { start, length };
        // Without this the pulse would produce no note.
        e.enabled = true;
        s->pulses.add(e);
    }
    return s;
}

// Two sequencers of 1 and 0.5 beats, each with one enabled pulse {0, 0.5}.
Kesh::OwningPointer<TimedSteps> twoSequencers()
{
    auto steps = std::make_unique<TimedSteps>();
    steps->sequences.push_back(sequencer(1.0, { { 0, 0.5 } }));
    steps->sequences.push_back(sequencer(0.5, { { 0, 0.5 } }));
    return steps;
}

// One silent sequencer per beat, the layout that the bar-editing tests start from.
Kesh::OwningPointer<TimedSteps> beats(int count, double beat = 1.0)
{
    auto steps = std::make_unique<TimedSteps>();
    for (int i = 0; i < count; ++i)
        steps->sequences.push_back(sequencer(beat, {}));
    return steps;
}

// Sorted, so the comparison depends on when notes start and not on the order in which they were
// added.
std::vector<double> starts(const NoteEvents& events)
{
    std::vector<double> result;
    for (const auto& e : events.events)
        result.push_back(e.time.start);
    std::sort(result.begin(), result.end());
    return result;
}
} // namespace

// A muted sequence reports its own duration of 4.0, not the 1.5 beats its sequencers add up to.
TEST(StepSequences, AMutedSequenceGivesOnlyItsDuration)
{
    auto steps = twoSequencers();
    steps->mute = true;
    NoteEvents out;
    steps->process(out);
    EXPECT_TRUE(out.events.empty());
    EXPECT_TRUE(out.playHeads.empty());
    EXPECT_EQ(out.length, 4.0);

    NoteEvents longer;
    longer.length = 2.0;
    steps->process(longer);
    // A length already present in the output is kept, even though the sequence's own would be
    // larger.
    EXPECT_EQ(longer.length, 2.0);
}

TEST(StepSequences, SequencersPlayOneAfterAnother)
{
    auto steps = twoSequencers();
    // The sequence's channel replaces the one stored in its notes.
    steps->channel = 3;
    NoteEvents out;
    steps->process(out);
    ASSERT_EQ(out.events.size(), 2u);
    EXPECT_EQ(out.events[0].time.start, 0.0);
    EXPECT_EQ(out.events[0].time.length, 0.5);
    // The second sequencer begins where the first ends, at 1.0. Its pulse lasts 0.5 of 0.5 beats,
    // so 0.25, and the two lengths add up to 1.5.
    EXPECT_EQ(out.events[1].time.start, 1.0);
    EXPECT_EQ(out.events[1].time.length, 0.25);
    EXPECT_EQ(out.length, 1.5);
    for (const auto& e : out.events)
        EXPECT_EQ(e.event.channel, 3);
    EXPECT_EQ(out.playHeads.size(), 2u);
}

TEST(StepSequences, AnEmptySequenceTakesItsDuration)
{
    TimedSteps steps;
    NoteEvents out;
    steps.process(out);
    // With no sequencers to add up, the length falls back to the duration.
    EXPECT_EQ(out.length, 4.0);
}

TEST(StepSequences, TheContainerRepeatsEachSequenceUntilTheLoopIsFull)
{
    EventsContainer container;
    container.sequences.push_back(twoSequencers());
    NoteEvents out;
    container.process(out);
    // One pass takes 1.5 beats, so passes begin at 0, 1.5 and 3.0. The third pass's second
    // sequencer would start at 4.0, which is the end of the loop, so it is left out.
    EXPECT_EQ(starts(out), (std::vector<double> { 0, 1.0, 1.5, 2.5, 3.0 }));
    EXPECT_EQ(out.length, 4.0);
    // Entries starting inside the loop stay whole.
    for (const auto& e : out.events)
        if (e.time.start == 3.0)
            EXPECT_EQ(e.time.length, 0.5);
    for (const auto& e : out.events)
        EXPECT_EQ(e.event.channel, 1);
}

TEST(StepSequences, OnlySoloedSequencesPlayOnTheChannelOfTheirIndex)
{
    EventsContainer container;
    for (int i = 0; i < 3; ++i)
        container.sequences.push_back(twoSequencers());
    container.sequences[2]->solo = true;
    // Makes sequence 0 recognisable: if it were the one heard, the first note would start at 0.25
    // and not at 0.
    container.sequences[0]->sequences[0]->pulses[0].time.start = 0.25;

    NoteEvents out;
    container.process(out);
    // Five notes are one sequence's share of the loop, so the two without solo add nothing. The
    // channel is 2 because the soloed sequence sits at index 2.
    ASSERT_EQ(out.events.size(), 5u);
    for (const auto& e : out.events)
        EXPECT_EQ(e.event.channel, 2);
    EXPECT_EQ(starts(out).front(), 0.0);
}

// A pass of no length never moves the time forward, so it has to end after one round. The loop
// still reports its full 4.0.
TEST(StepSequences, ASequenceWithoutLengthDoesNotFillTheLoopForever)
{
    EventsContainer container;
    auto steps = std::make_unique<TimedSteps>();
    steps->sequences.push_back(sequencer(0.0, { { 0, 0.5 } }));
    container.sequences.push_back(std::move(steps));

    NoteEvents out;
    container.process(out);
    EXPECT_EQ(out.events.size(), 1u);
    EXPECT_EQ(out.length, 4.0);
}

TEST(StepSequences, VeryShortPassesOverALongLoopStopAtTheBound)
{
    EventsContainer container;
    // A very long loop against passes of a billionth of a beat, so the limit on entries has to end
    // the filling long before the loop is full.
    container.loopTime.bars.assign(64, Bar { Bar::maxNum, 1 });
    auto steps = std::make_unique<TimedSteps>();
    steps->sequences.push_back(sequencer(1e-9, { { 0, 0.5 } }));
    container.sequences.push_back(std::move(steps));

    NoteEvents out;
    container.process(out);
    // Notes and play heads count towards the same limit.
    EXPECT_LE(out.events.size() + out.playHeads.size(), EventsContainer::maxEntries);
    EXPECT_FALSE(out.events.empty());
}

// The loop holds one sequencer per beat of its bar. Changing the numerator adds or removes them at
// the end, and changing the denominator alters their length while keeping their number.
TEST(StepSequences, EditingABarKeepsTheSequencersInStep)
{
    EventsContainer container;
    container.sequences.push_back(beats(4));
    auto& list = container.sequences[0]->sequences;
    // Remembered by address to show that an edit keeps existing sequencers, and with them their
    // pulses, and does not rebuild them.
    auto* third = list[2].get();
    BarParams params(container.loopTime, container.loopTime.bars[0]);

    params.num.setInt(3);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].get(), third);
    for (const auto& s : list)
    {
        EXPECT_EQ(s->duration.duration, 1.0);
        EXPECT_EQ(s->duration.mode, 1);
    }

    params.num.setInt(4);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].get(), third);
    // The sequencer removed before does not return: the new one is a default with a single
    // disabled pulse.
    EXPECT_EQ(list[3]->pulses.size(), 1u);
    EXPECT_FALSE(list[3]->pulses[0].enabled);

    // The host value is normalised to 0 to 1, and a third of the range selects 8. A beat in 4/8 is
    // 4 / 8 = 0.5 long.
    params.denum.setValueNotifyingHost(1.0f / 3.0f);
    ASSERT_EQ(container.loopTime.bars[0].denum, 8);
    ASSERT_EQ(list.size(), 4u);
    for (const auto& s : list)
        EXPECT_EQ(s->duration.duration, 0.5);
}

TEST(StepSequences, EditingALaterBarTouchesOnlyItsSequencers)
{
    EventsContainer container;
    container.loopTime.bars = { { 2, 4 }, { 2, 4 } };
    container.sequences.push_back(beats(4));
    auto& list = container.sequences[0]->sequences;
    auto* second = list[1].get();
    int notified = 0;
    Kesh::Events::Listener listener;
    listener.callback = [&] { ++notified; };
    container.sequences[0]->broadcaster.add(listener);

    BarParams params(container.loopTime, container.loopTime.bars[1]);
    // Extends the second bar from two beats to three, so five sequencers are needed. The first
    // bar's two stay as they are, and the sequence announces the edit once.
    params.num.setInt(3);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[1].get(), second);
    EXPECT_EQ(notified, 1);
}

TEST(StepSequences, ACopiedContainerAdjustsItsOwnSequences)
{
    EventsContainer original;
    original.sequences.push_back(beats(4));
    // The copy has to react to its own loop time. If it still followed the original's, the edit
    // below would miss it or resize the wrong sequences.
    EventsContainer copy = original;

    BarParams params(copy.loopTime, copy.loopTime.bars[0]);
    params.num.setInt(2);
    EXPECT_EQ(copy.sequences[0]->sequences.size(), 2u);
    EXPECT_EQ(original.sequences[0]->sequences.size(), 4u);
    EXPECT_NE(copy.sequences[0]->sequences[0]->playHead, original.sequences[0]->sequences[0]->playHead);
}

// Even with nothing to play, the fitter supplies a play head over the whole loop of 4.0.
TEST(StepSequences, ALoopFitterOverAnEmptyContainerGivesOnlyItsPlayHead)
{
    LoopFitter fitter;
    NoteEvents out;
    fitter.process(out);
    EXPECT_TRUE(out.events.empty());
    ASSERT_EQ(out.playHeads.size(), 1u);
    EXPECT_EQ(out.playHeads[0].start, 0.0);
    EXPECT_EQ(out.playHeads[0].length, 4.0);
    EXPECT_EQ(out.playHeads[0].playHead, fitter.playHead);
    EXPECT_EQ(out.length, 4.0);

    const auto copy = fitter.clone();
    // Unlike a StepPulseSequencer, a cloned fitter shares the play head of its original.
    EXPECT_EQ(static_cast<LoopFitter&>(*copy).playHead, fitter.playHead);
}

// Growing has to fill the new places with real sequencers and not null pointers, because callers
// index and dereference them straight away. Shrinking drops the surplus.
TEST(StepSequences, ResizingFillsWithDefaultSequencers)
{
    TimedSteps steps;
    steps.resizeSequences(3);
    ASSERT_EQ(steps.sequences.size(), 3u);
    for (const auto& s : steps.sequences)
    {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->duration.getLength(), 1.0);
    }
    steps.resizeSequences(1);
    EXPECT_EQ(steps.sequences.size(), 1u);
}
