// The note index must name every note the player may have to play in a stretch of slot time: a
// note it missed would never start, or never end.
#include "engine/playback/NoteIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using Kesh::Sequencer::NoteEvents;
using Kesh::Sequencer::NoteIndex;

namespace
{
// Mixes ordinary notes with awkward ones: negative and endless lengths, starts that are no number,
// a note number outside MIDI's range and disabled notes. The same generator state gives the same
// list again.
NoteEvents randomNotes (std::mt19937& rng, int count)
{
    std::uniform_real_distribution<double> start (-2.0, 10.0), length (-0.5, 4.0), unit (0.0, 1.0);
    NoteEvents notes;
    for (int i = 0; i < count; ++i)
    {
        Kesh::Sequencer::TimedEvent<Kesh::Sequencer::NoteEvent> e;
        // Three in ten notes are shrunk to a hundredth, giving lengths from -0.005 to 0.04, so
        // very short notes sit among long ones.
        e.time = { start (rng), unit (rng) < 0.3 ? length (rng) * 0.01 : length (rng) };
        if (unit (rng) < 0.02)
            e.time.length = std::numeric_limits<double>::infinity();
        if (unit (rng) < 0.02)
            e.time.start = std::numeric_limits<double>::quiet_NaN();
        e.event.noteNum = unit (rng) < 0.05 ? 130 : 60;
        e.enabled = unit (rng) < 0.9;
        notes.events.add (e);
    }
    return notes;
}

// What the player asks of a note: it is enabled, on a MIDI note, and its range [start, end] (a
// negative length ending it at its start) meets [from, to].
bool meets (const Kesh::Sequencer::TimedEvent<Kesh::Sequencer::NoteEvent>& note, double from, double to)
{
    // A note at 1 with length -0.5 ends at 1 and still meets the stretch from 0.5 to 1.5. A note
    // ending exactly at the stretch's start does not meet it. With a start that is no number the
    // comparisons fail, so such a note is never required.
    const auto end = std::max (note.time.start + note.time.length, note.time.start);
    return note.enabled && note.event.noteNum >= 0 && note.event.noteNum <= 127 && note.time.start <= to && from < end;
}
} // namespace

TEST (NoteIndex, VisitsEveryListedNoteThatMeetsTheQueryOnceAndNoOtherNote)
{
    std::mt19937 rng (7);
    std::uniform_real_distribution<double> from (-3.0, 11.0), width (0.0, 0.5);
    // A count of 0 belongs here too: an empty list must be answered, with no visits, rather than
    // refused.
    for (const int count : { 0, 1, 5, 60, 700, 3000 })
    {
        const auto notes = randomNotes (rng, count);
        NoteIndex index;
        index.build (notes);

        for (int q = 0; q < 400; ++q)
        {
            const auto a = from (rng);
            // Every fourth query spans up to 10 beats, the others at most 0.005, so both wide and
            // very narrow stretches are tried.
            const auto b = a + (q % 4 == 0 ? width (rng) * 20.0 : width (rng) * 0.01);
            std::vector<int> visits (notes.events.size(), 0);
            ASSERT_TRUE (index.forEachCandidate (notes, a, b, [&] (int i) { ++visits[(size_t) i]; }));
            for (size_t i = 0; i < notes.events.size(); ++i)
            {
                const auto& note = notes.events[i];
                ASSERT_LE (visits[i], 1) << "note " << i << " visited twice";
                // The check goes one way only: the index may also name playable notes outside the
                // stretch, but must not miss one inside it.
                if (meets (note, a, b))
                    ASSERT_EQ (visits[i], 1) << "note " << i << " of " << count << " missed for [" << a << ", " << b << "]";
                if (! note.enabled || note.event.noteNum > 127)
                    ASSERT_EQ (visits[i], 0) << "a note the player never plays was named";
            }
        }
    }
}

TEST (NoteIndex, AnswersNothingForAnotherListOrAnEndlessStretch)
{
    std::mt19937 rng (8);
    auto notes = randomNotes (rng, 20);
    NoteIndex index;
    index.build (notes);

    int visits = 0;
    const auto count = [&visits] (int) { ++visits; };
    EXPECT_FALSE (index.forEachCandidate (notes, std::numeric_limits<double>::quiet_NaN(), 1.0, count));
    EXPECT_FALSE (index.forEachCandidate (notes, 0.0, std::numeric_limits<double>::infinity(), count));
    // Changes the list's size behind the index's back, so the positions it would name can no
    // longer be relied on.
    notes.events.pop_back();
    EXPECT_FALSE (index.forEachCandidate (notes, 0.0, 1.0, count)) << "an index describes the list it was built from";
    // Covers all three refusals: a false result must come without a single callback, so a caller
    // can tell "not answered" from "no notes here".
    EXPECT_EQ (visits, 0);
}
