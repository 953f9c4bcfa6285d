/*
 * Checks the processors that change note numbers, using one processor across successive buffers
 * because it remembers what it started. A note-on is mapped and recorded, and the later note-off
 * is answered from that record, not from the current settings. This is what keeps notes from
 * hanging when the mapping changes while keys are down.
 */
#include "engine/midi/NoteModifierProcessor.h"
#include "tests/engine/midi/MidiEventList.h"

using namespace Kesh::Testing;
using namespace Kesh::Midi::Mapper;

TEST (TransposeProcessor, MappingChangeResendsSoundingNotesAtSampleZeroAndNoteOffFollowsTheNewPitch)
{
    TransposeProcessor transpose;
    EXPECT_EQ (filtered (transpose, { on (10, 60, 100) }), (std::vector<Event> { on (10, 60, 100) }));

    transpose.amount = 2;
    transpose.mappingChanged = true;
    // Even an empty buffer triggers the resend: 60 ends and 60 + 2 = 62 starts, both with the
    // recorded velocity 100.
    EXPECT_EQ (filtered (transpose, {}), (std::vector<Event> { off (0, 60, 100), on (0, 62, 100) }));
    EXPECT_FALSE (transpose.mappingChanged);

    // The key is still 60 on input but 62 on output, and the recorded velocity 100 replaces the
    // incoming 64.
    EXPECT_EQ (filtered (transpose, { off (30, 60, 64) }), (std::vector<Event> { off (30, 62, 100) }));
    EXPECT_TRUE (transpose.getSoundingNotes().empty());
}

TEST (TransposeProcessor, UnchangedPitchIsStillResentWhenTheMappingIsRaised)
{
    TransposeProcessor transpose;
    filtered (transpose, { on (0, 60, 80, 2), on (1, 64, 90, 2) });
    transpose.mappingChanged = true;
    // All the note-offs come before the first note-on, and the whole resend comes before the
    // buffer's own events.
    EXPECT_EQ (filtered (transpose, { on (5, 67, 70) }),
               (std::vector<Event> { off (0, 60, 80, 2), off (0, 64, 90, 2), on (0, 60, 80, 2), on (0, 64, 90, 2), on (5, 67, 70) }));
}

TEST (TransposeProcessor, NoteOffEndsThePitchItStartedEvenAfterAmountChangedSilently)
{
    TransposeProcessor transpose;
    transpose.amount = 12;
    filtered (transpose, { on (0, 60) });
    transpose.amount = -12; // not raised: the sounding note keeps its pitch
    // The record holds 60 + 12 = 72; mapping the note-off anew would give 48 and leave 72
    // sounding.
    EXPECT_EQ (filtered (transpose, { off (4, 60) }), (std::vector<Event> { off (4, 72, 100) }));
}

TEST (TransposeProcessor, SecondNoteOnForASoundingInputFirstEndsThePitchItStarted)
{
    TransposeProcessor transpose;
    transpose.amount = 3;
    filtered (transpose, { on (0, 60, 50) });
    transpose.amount = 5;
    // The old pitch 60 + 3 = 63 ends before 60 + 5 = 65 starts, and the new record replaces the
    // old one.
    EXPECT_EQ (filtered (transpose, { on (8, 60, 90) }), (std::vector<Event> { off (8, 63, 50), on (8, 65, 90) }));
    EXPECT_EQ (transpose.getSoundingNotes().size(), 1u);
}

TEST (TransposeProcessor, NoteOffWithoutRecordIsDroppedAndOtherEventsPassUnchanged)
{
    TransposeProcessor transpose;
    transpose.amount = 7;
    const Event bend { 2, { 0xE3, 0x10, 0x20 } };
    EXPECT_EQ (filtered (transpose, { off (1, 60), bend, cc (3, 7, 99) }), (std::vector<Event> { bend, cc (3, 7, 99) }));
}

TEST (NoteMappers, TransposeClampsAndLimiterFoldsIntoItsRange)
{
    struct Case
    {
        int amount, input, expected;
    };
    // 120 + 12 = 132 is held at 127 and 5 - 12 = -7 at 0, the ends of the MIDI note range.
    for (const auto& c : { Case { 12, 120, 127 }, Case { -12, 5, 0 }, Case { 2, 60, 62 } })
    {
        TransposeProcessor transpose;
        transpose.amount = c.amount;
        EXPECT_EQ (filtered (transpose, { on (0, c.input) }), (std::vector<Event> { on (0, c.expected) })) << c.input;
    }

    // Notes outside 36 to 72 are expected on the nearer bound, 30 at 36 and 80 at 72; the bounds
    // themselves count as inside.
    for (const auto& c : { Case { 0, 30, 36 }, Case { 0, 80, 72 }, Case { 0, 50, 50 }, Case { 0, 36, 36 }, Case { 0, 72, 72 } })
    {
        NoteLimitProcessor limit;
        limit.low = 36;
        limit.high = 72;
        EXPECT_EQ (filtered (limit, { on (0, c.input) }), (std::vector<Event> { on (0, c.expected) })) << c.input;
    }
}
