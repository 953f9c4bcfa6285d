/*
 * Tests the operations behind editing pulses in a step sequencer: snapping a pulse to the grid,
 * dropping pulses outside a span and resolving overlaps within a row. They change the given span
 * or list in place, so the tests work on copies of their cases. The removing operations can also
 * fill an index map, which lets a caller find the surviving pulses again. None of them notifies
 * listeners; that is left to the caller.
 */
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include "tests/engine/sequencer/TimedNotes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Kesh::Sequencer;
using Kesh::Sequencer::Testing::timedNote;
using namespace Kesh::Sequencer::Modifiers;

namespace
{
// Reduces pulses to start and length in list order, so that a comparison also catches a changed
// order.
std::vector<std::pair<double, double>> spans(const TimedEvents<NoteEvent>& pulses)
{
    std::vector<std::pair<double, double>> result;
    for (const auto& p : pulses)
        result.emplace_back(p.time.start, p.time.length);
    return result;
}
} // namespace

TEST(PulseEditing, QuantisingSnapsToTheGridAsTheEdgeCasesShow)
{
    struct Case
    {
        int grid;
        Kesh::Ranges::Span<double> pulse;
        bool starts;
        bool ends;
        Kesh::Ranges::Span<double> expected;
    };
    // With grid 4 a cell is 0.25 long: the start 0.30 snaps to 0.25 and the end 0.40 to 0.5, which
    // leaves 0.25. Ends go to the nearest line, so with grid 1 the end 1.3 becomes 1. Without the
    // end flag the length stays as it was. With neither flag the start still snaps, so that case
    // gives the same result as asking for the start alone.
    const Case cases[] {
        { 4, { 0.30, 0.10 }, true, true, { 0.25, 0.25 } },
        // The start is clamped to the last cell; the end may reach past the sequence.
        { 4, { 0.95, 0.2 }, true, true, { 0.75, 0.5 } },
        // A pulse shorter than a cell grows to one cell.
        { 4, { 0.1, 0.02 }, true, true, { 0.0, 0.25 } },
        { 8, { 0.2, 0.3 }, false, true, { 0.2, 0.3 } },
        { 1, { 0.4, 0.2 }, true, true, { 0.0, 1.0 } },
        { 1, { 0.7, 0.6 }, true, true, { 0.0, 1.0 } },
        { 4, { 0.30, 0.10 }, true, false, { 0.25, 0.10 } },
        { 4, { 0.30, 0.10 }, false, false, { 0.25, 0.10 } },
        // Negative and NaN starts snap to the first cell.
        { 4, { -0.4, 0.1 }, true, true, { 0.0, 0.25 } },
        { 4, { std::nan(""), 0.1 }, true, false, { 0.0, 0.1 } },
        // End only: the end is at least one cell after the snapped start.
        { 4, { 0.3, 0.01 }, false, true, { 0.3, 0.2 } },
    };
    for (const auto& c : cases)
    {
        StepPulseSequencer sequencer;
        sequencer.grid = c.grid;
        auto span = c.pulse;
        sequencer.quantizePulse(span, c.starts, c.ends);
        EXPECT_NEAR(span.start, c.expected.start, 1e-12) << c.grid << " " << c.pulse.start;
        EXPECT_NEAR(span.length, c.expected.length, 1e-12) << c.grid << " " << c.pulse.start;
    }
}

TEST(PulseEditing, RemovingPulsesOutsideKeepsOnlyWholePulsesInOrder)
{
    StepPulseSequencer sequencer;
    // A pulse has to lie entirely inside. The one from -0.1 to 0.1 and the one from 0.9 to 1.1 are
    // removed whole and not cut, while touching 0 or 1 is allowed. The survivors keep their list
    // order and are not sorted by time.
    sequencer.pulses = { timedNote(0.5, 0.5), timedNote(-0.1, 0.2), timedNote(0, 1), timedNote(0.9, 0.2) };
    sequencer.removePulsesOutside({ 0, 1 });
    EXPECT_EQ(spans(sequencer.pulses), (std::vector<std::pair<double, double>> { { 0.5, 0.5 }, { 0, 1 } }));
}

TEST(PulseEditing, ClearingOverlapsCutsTheLaterPulseOnTheSameRow)
{
    struct Case
    {
        const char* what;
        TimedEvents<NoteEvent> pulses;
        std::vector<std::pair<double, double>> expected;
    };
    // In the first case the later pulse runs from 0.25 to 0.75 and the earlier one ends at 0.5, so
    // its front moves to 0.5 and its end stays, leaving 0.25. The earlier start wins wherever it
    // stands in the list; the list position only decides between equal starts. Rows are told apart
    // by note number, and a remainder as short as 0.0005 is removed.
    const std::vector<Case> cases {
        { "later start is cut at the front", { timedNote(0, 0.5), timedNote(0.25, 0.5) }, { { 0, 0.5 }, { 0.5, 0.25 } } },
        { "a covered pulse is removed", { timedNote(0, 0.5), timedNote(0.1, 0.2) }, { { 0, 0.5 } } },
        { "list order does not protect the later start", { timedNote(0.25, 0.5), timedNote(0, 0.5) }, { { 0.5, 0.25 }, { 0, 0.5 } } },
        { "other rows never interact", { timedNote(0, 0.5, 60), timedNote(0, 0.5, 61) }, { { 0, 0.5 }, { 0, 0.5, } } },
        { "a tiny pulse goes even alone", { timedNote(0.5, 0.0005) }, {} },
        { "equal starts: the later in the list goes", { timedNote(0.2, 0.3), timedNote(0.2, 0.3) }, { { 0.2, 0.3 } } },
        { "touching pulses stay", { timedNote(0, 0.5), timedNote(0.5, 0.5) }, { { 0, 0.5 }, { 0.5, 0.5 } } },
    };
    for (auto c : cases)
    {
        StepPulseSequencer::clearOverlaps(c.pulses);
        const auto actual = spans(c.pulses);
        ASSERT_EQ(actual.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_NEAR(actual[i].first, c.expected[i].first, 1e-12) << c.what;
            EXPECT_NEAR(actual[i].second, c.expected[i].second, 1e-12) << c.what;
        }
    }
}

TEST(PulseEditing, EveryRemovalTellsWhereThePulsesThatStayedNowAre)
{
    struct Case
    {
        const char* what;
        TimedEvents<NoteEvent> pulses;
        std::function<void(TimedEvents<NoteEvent>&, std::vector<int>*)> remove;
        // Holds one entry for each pulse of the old list: its index in the new list, or -1 if it
        // was removed. So 0, -1, 1 means that the third pulse has moved up to second place.
        std::vector<int> kept;
    };
    using Pulses = TimedEvents<NoteEvent>;
    const std::vector<Case> cases {
        { "outside the pattern", { timedNote(0.5, 0.5), timedNote(-0.1, 0.2), timedNote(0, 1), timedNote(0.9, 0.2) },
          [](Pulses& pulses, std::vector<int>* kept) {
              StepPulseSequencer sequencer;
              sequencer.pulses = pulses;
              sequencer.removePulsesOutside({ 0, 1 }, kept);
              pulses = sequencer.pulses;
          },
          { 0, -1, 1, -1 } },
        // The covered second pulse goes; the third, cut at its front, stays.
        { "overlaps", { timedNote(0, 0.5), timedNote(0.1, 0.2), timedNote(0.25, 0.5) },
          [](Pulses& pulses, std::vector<int>* kept) { StepPulseSequencer::clearOverlaps(pulses, kept); },
          { 0, -1, 1 } },
        { "picked by index", { timedNote(0, 0.1), timedNote(0.2, 0.1), timedNote(0.4, 0.1), timedNote(0.6, 0.1) },
          [](Pulses& pulses, std::vector<int>* kept) {
              // The index passed to the predicate counts positions in the list before anything is
              // removed, so 3 still names the last of four pulses after the first has gone.
              const auto firstOrLast = [](std::size_t i, const auto&) { return i == 0 || i == 3; };
              StepPulseSequencer::removePulsesWhere(pulses, firstOrLast, kept);
          },
          { -1, 0, 1, -1 } },
    };
    for (auto c : cases)
    {
        // The removal overwrites the list, and the check below needs the old pulses to compare
        // with.
        const auto before = c.pulses;
        std::vector<int> kept;
        c.remove(c.pulses, &kept);
        EXPECT_EQ(kept, c.kept) << c.what;
        // Pulses are matched by their end because clearing overlaps may move a start. The third
        // one goes from 0.25 + 0.5 to 0.5 + 0.25, and both end at 0.75.
        const auto end = [](const TimedEvent<NoteEvent>& pulse) { return pulse.time.start + pulse.time.length; };
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kept[i] >= 0)
                EXPECT_EQ(end(c.pulses[(std::size_t) kept[i]]), end(before[i]))
                    << c.what << ": pulse " << i << " is where kept says";
    }
}

TEST(PulseEditing, TheEditingOperationsLeaveNotifyingToTheCaller)
{
    StepPulseSequencer sequencer;
    int calls = 0;
    Kesh::Events::Listener listener;
    listener.callback = [&] { ++calls; };
    sequencer.broadcaster.add(listener);

    // The second pulse overlaps the first and the third lies outside the span, so the removal and
    // the clearing both have something to change while the count has to stay 0.
    sequencer.pulses = { timedNote(0, 0.5), timedNote(0.25, 0.5), timedNote(2, 1) };
    // The span is that of the pulse in the list, so the snapping edits the sequencer's own data
    // and not a copy.
    sequencer.quantizePulse(sequencer.pulses[0].time, true, true);
    sequencer.removePulsesOutside({ 0, 1 });
    StepPulseSequencer::clearOverlaps(sequencer.pulses);
    EXPECT_EQ(calls, 0);
}
