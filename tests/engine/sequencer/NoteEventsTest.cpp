/*
 * Checks the containers and the time types that sequencer modifiers work with. NoteEvents holds
 * notes, play heads and markers side by side, and the free functions for cutting, shifting,
 * appending and sorting have to treat these kinds alike. The later tests cover bar lengths, the
 * order of notifications when a bar is edited, and the delayed release of play heads, which needs
 * the message loop to run.
 */
#include "engine/sequencer/NoteEvents.h"
#include "engine/sequencer/modifiers/BarParams.h"
#include "engine/sequencer/modifiers/MusicalTime.h"
#include "tests/support/MessageLoop.h"

#include "tests/engine/sequencer/TimedNotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kesh::Sequencer;
using Kesh::Sequencer::Testing::timedNote;
using namespace Kesh::Sequencer::Modifiers;

namespace
{
// Sets the start and length of each note and leaves the length of the whole sequence alone, so a
// test that depends on it assigns it separately.
NoteEvents withNotes(std::initializer_list<std::pair<double, double>> spans)
{
    NoteEvents events;
    for (const auto& [start, length] : spans)
        events.events.add(timedNote(start, length));
    return events;
}
} // namespace

TEST(NoteEvents, ANewTimedNoteHasTheDefaultPayloadAndIsDisabled)
{
    TimedEvents<NoteEvent> list;
    // Growing the list creates the entry without going through a helper. It starts disabled, so
    // code that adds notes this way has to enable them itself.
    list.resize(1);
    const auto& e = list[0];
    EXPECT_EQ(e.time.start, 0.0);
    EXPECT_EQ(e.time.length, 0.0);
    EXPECT_FLOAT_EQ(e.event.probability, 1.0f);
    EXPECT_EQ(e.event.velocityMin, 0.0f);
    EXPECT_EQ(e.event.velocityMax, 0.0f);
    EXPECT_EQ(e.event.noteNum, 36);
    EXPECT_FLOAT_EQ(e.event.velocity, 0.8f);
    EXPECT_EQ(e.event.channel, 1);
    EXPECT_FALSE(e.enabled);
}

TEST(NoteEvents, EraseRangeKeepsEntriesStartingInsideAndCutsThemAtTheEnd)
{
    // Despite its name, eraseRange keeps the given range and removes the rest. Only the start
    // decides: the note at -0.5 goes although it reaches to 0.5, and the one at 4.0 goes because
    // the end is exclusive. The note at 3.9 is cut to 0.1. The play head from 3.5 to 5.5 is cut to
    // 0.5 in the same way, and the marker at 4.5 is removed.
    auto events = withNotes({ { -0.5, 1 }, { 0, 1 }, { 3.9, 1 }, { 4.0, 1 } });
    events.playHeads.push_back({ 3.5, 2.0, nullptr, true });
    events.markers.push_back({ 4.5, 1.0, nullptr, true });

    eraseRange(events, { 0, 4 });

    ASSERT_EQ(events.events.size(), 2u);
    EXPECT_EQ(events.events[0].time.start, 0.0);
    EXPECT_EQ(events.events[0].time.length, 1.0);
    EXPECT_EQ(events.events[1].time.start, 3.9);
    EXPECT_NEAR(events.events[1].time.length, 0.1, 1e-12);
    ASSERT_EQ(events.playHeads.size(), 1u);
    EXPECT_EQ(events.playHeads[0].length, 0.5);
    EXPECT_TRUE(events.markers.empty());
}

TEST(NoteEvents, EraseRangeWithoutPositiveLengthChangesNothing)
{
    // NaN has to count as not positive, which a test such as length <= 0 would miss. The note
    // lengths stay untouched too: -2 is not raised to 0 here, as it is for a range with a positive
    // length.
    for (const double length : { 0.0, -1.0, std::nan("") })
    {
        auto events = withNotes({ { -3, 1 }, { 9, -2 } });
        eraseRange(events, { 2, length });
        ASSERT_EQ(events.events.size(), 2u);
        EXPECT_EQ(events.events[1].time.length, -2.0);
    }
}

TEST(NoteEvents, EraseRangeGivesNegativeLengthsZero)
{
    // The start at 1 lies inside the range, so the note itself stays and only its length is raised
    // to 0.
    auto events = withNotes({ { 1, -2 } });
    eraseRange(events, { 0, 4 });
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].time.length, 0.0);
}

TEST(NoteEvents, AppendKeepsTheDestinationsLengthAndShiftMovesEveryKind)
{
    auto destination = withNotes({ { 0, 1 } });
    destination.length = 8.0;
    auto source = withNotes({ { 1, 1 } });
    source.length = 2.0;
    source.playHeads.push_back({ 0.0, 2.0, nullptr, true });
    source.markers.push_back({ 0.5, 1.0, nullptr, true });

    // The shift comes before the append; the other way round it would also move the note already
    // in the destination. The starts 1, 0 and 0.5 become 4, 3 and 3.5.
    shiftEvents(source, 3.0);
    appendEvents(destination, source);

    EXPECT_EQ(destination.length, 8.0);
    ASSERT_EQ(destination.events.size(), 2u);
    EXPECT_EQ(destination.events[1].time.start, 4.0);
    EXPECT_EQ(destination.playHeads.at(0).start, 3.0);
    EXPECT_EQ(destination.markers.at(0).start, 3.5);
}

TEST(NoteEvents, SortOrdersEachVectorByStartEvenWithNaN)
{
    // NaN compares false with everything, so a plain less-than on the starts would not be a valid
    // ordering for a sort. Such entries have to end up behind all numbers.
    auto events = withNotes({ { 3, 1 }, { std::nan(""), 1 }, { 1, 1 }, { 2, 1 } });
    events.playHeads = { { 2, 1, nullptr, true }, { 0, 1, nullptr, true } };
    sortEvents(events);
    EXPECT_EQ(events.events[0].time.start, 1.0);
    EXPECT_EQ(events.events[1].time.start, 2.0);
    EXPECT_EQ(events.events[2].time.start, 3.0);
    EXPECT_TRUE(std::isnan(events.events[3].time.start));
    EXPECT_EQ(events.playHeads[0].start, 0.0);
}

TEST(NoteEvents, MovingTakesOverTheVectors)
{
    auto source = withNotes({ { 0, 1 } });
    source.playHeads.push_back({});
    source.markers.push_back({});
    // The moved-from object is inspected on purpose: all three of its vectors have to be empty
    // after the move, not merely in some valid state.
    NoteEvents moved(std::move(source));
    EXPECT_EQ(moved.events.size(), 1u);
    EXPECT_TRUE(source.events.empty());
    EXPECT_TRUE(source.playHeads.empty());
    EXPECT_TRUE(source.markers.empty());

    NoteEvents assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.playHeads.size(), 1u);
    EXPECT_TRUE(moved.markers.empty());
}

TEST(MusicalTime, LengthIsTheSumOfTheBars)
{
    struct Case
    {
        Bars bars;
        double length;
    };
    // A bar is a numerator and a denominator, and its length counts quarter notes: 7/8 gives 7 * 4
    // / 8 = 3.5, and 4/4 with 3/4 gives 4 + 3 = 7.
    const std::vector<Case> cases {
        { { { 4, 4 }, { 3, 4 } }, 7.0 },
        { { { 7, 8 } }, 3.5 },
        { { { 6, 8 } }, 3.0 },
        { {}, 0.0 },
        // Reachable only by direct edits: no division by zero.
        { { { 4, 0 } }, 0.0 },
    };
    for (const auto& c : cases)
    {
        MusicalTime time;
        time.bars = c.bars;
        EXPECT_EQ(time.getLength(), c.length);
    }
    // A default time is not empty but lasts one bar of 4/4, unlike the case above with no bars at
    // all.
    EXPECT_EQ(MusicalTime().getLength(), 4.0);
}

TEST(MusicalTime, DurationIsFixedUnlessModeIsZero)
{
    Duration duration;
    duration.duration = 2.5;
    // A mode other than zero uses the stored 2.5. Back at 0 that value is ignored and the default
    // bar gives 4.
    duration.mode = 1;
    EXPECT_EQ(duration.getLength(), 2.5);
    duration.mode = 0;
    EXPECT_EQ(duration.getLength(), 4.0);
}

TEST(MusicalTime, ACopyHasItsOwnBroadcasters)
{
    MusicalTime time;
    int calls = 0;
    Kesh::Events::Listener listener;
    listener.callback = [&] { ++calls; };
    time.changed.add(listener);

    // The copy takes no listeners along. Otherwise the first call would already count, and editing
    // a copy would notify whoever watches the original.
    MusicalTime copy = time;
    copy.changed.call();
    EXPECT_EQ(calls, 0);
    time.changed.call();
    EXPECT_EQ(calls, 1);
}

TEST(BarParams, AnEditNotifiesInOrderWithThePreviousAndCurrentBar)
{
    MusicalTime time;
    time.bars = { { 4, 4 }, { 4, 4 }, { 4, 4 } };
    std::vector<std::string> order;
    Kesh::Events::Listener edited, changed;
    edited.callback = [&] { order.push_back("barsEdited"); };
    changed.callback = [&] { order.push_back("changed"); };
    time.barsEdited.add(edited);
    time.changed.add(changed);

    // The reports store bars by value, because the previous bar arrives by reference and has to be
    // readable after the callback has returned.
    std::vector<std::tuple<int, Bar, Bar>> reports;
    time.onBarChange = [&](int index, const Bar& previous, Bar current)
    {
        order.push_back("onBarChange");
        reports.emplace_back(index, previous, current);
    };

    // The middle of three equal bars is edited, so the reported index 1 has to come from which
    // element was passed and cannot be found by comparing values.
    BarParams params(time, time.bars[1]);
    params.num.setInt(3);
    // The normalised top of the denominator stands for 2, so the second edit goes from 3/4 to 3/2.
    params.denum.setValueNotifyingHost(1.0f);

    // Each edit makes its own round of three calls. Both broadcasters come first and onBarChange
    // last, and the two edits are not merged into one.
    EXPECT_EQ(order, (std::vector<std::string> { "barsEdited", "changed", "onBarChange", "barsEdited", "changed", "onBarChange" }));
    ASSERT_EQ(reports.size(), 2u);
    const auto& [index, previous, current] = reports[0];
    EXPECT_EQ(index, 1);
    EXPECT_EQ(previous.num, 4);
    EXPECT_EQ(current.num, 3);
    EXPECT_EQ(current.denum, 4);
    // The second edit already reports the numerator change as previous.
    EXPECT_EQ(std::get<1>(reports[1]).num, 3);
    EXPECT_EQ(std::get<1>(reports[1]).denum, 4);
    EXPECT_EQ(std::get<2>(reports[1]).denum, 2);
}

TEST(PlayHeadRelease, ADroppedPlayHeadLivesUntilTheNextSweep)
{
    // A weak pointer observes the play head without keeping it alive.
    std::weak_ptr<PlayHead> watched;
    {
        std::shared_ptr<PlayHead> head;
        makePlayHead(head);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->state.load(), outsideSpan);
        EXPECT_EQ(head->position.load(), 0.0);
        watched = head;
    }
    // The test's own shared pointer is gone, yet the object still exists and no messages have been
    // pumped since. The release has to come from the message loop, which the next line runs.
    EXPECT_FALSE(watched.expired());
    EXPECT_TRUE(Kesh::Testing::pumpUntil([&] { return watched.expired(); }, 3000));
}
