/*
 * Checks that a pedal holds back note-offs and sends them when it rises, and that the list type
 * behind such note records grows without losing order. The pedal state and the held notes live in
 * the processor across buffers, so a note-off swallowed in one call can appear in a later one.
 */
#include "engine/midi/SustainPedal.h"
#include "tests/engine/midi/MidiEventList.h"

using namespace Kesh::Testing;
using Kesh::Midi::SustainPedal::SimpleProcessor;

TEST (SustainPedal, ControllerValue64PressesAnd63ReleasesAndNeitherIsOutput)
{
    SimpleProcessor pedal;
    EXPECT_TRUE (filtered (pedal, { cc (0, 64, 64) }).empty());
    EXPECT_TRUE (pedal.isPedalDown());
    EXPECT_TRUE (filtered (pedal, { cc (5, 64, 63) }).empty());
    EXPECT_FALSE (pedal.isPedalDown());
}

TEST (SustainPedal, NoteOffIsHeldBackUntilThePedalRisesWithVelocity25)
{
    SimpleProcessor pedal;
    EXPECT_EQ (filtered (pedal, { on (0, 60), cc (1, 64, 127), off (10, 60) }), (std::vector<Event> { on (0, 60) }));
    // The note-off takes the position of the pedal's rise, 200, not the key's 10, and a fixed
    // velocity of 25.
    EXPECT_EQ (filtered (pedal, { cc (200, 64, 0) }), (std::vector<Event> { off (200, 60, 25) }));
}

TEST (SustainPedal, ReleaseUsesTheChannelOfThePedalController)
{
    SimpleProcessor pedal;
    filtered (pedal, { cc (0, 64, 100), on (1, 60), off (2, 60), on (3, 64), off (4, 64, 0) });
    // Both notes were played on channel 1 but end on channel 3, the channel of the controller that
    // lifts the pedal.
    EXPECT_EQ (filtered (pedal, { cc (7, 64, 0, 3) }), (std::vector<Event> { off (7, 60, 25, 3), off (7, 64, 25, 3) }));
}

TEST (SustainPedal, RestruckKeyIsReleasedByThePedalAndAgainByItsOwnKeyUp)
{
    SimpleProcessor pedal;
    filtered (pedal, { cc (0, 64, 127), on (1, 60), off (2, 60) });
    // Striking 60 again sends no note-off first and does not cancel the held release, which is why
    // the pedal still ends it below.
    EXPECT_EQ (filtered (pedal, { on (3, 60, 90) }), (std::vector<Event> { on (3, 60, 90) }));
    EXPECT_EQ (filtered (pedal, { cc (4, 64, 0) }), (std::vector<Event> { off (4, 60, 25) }));
    // With the pedal up, the key's own note-off passes unchanged, with velocity 0 instead of 25.
    EXPECT_EQ (filtered (pedal, { off (5, 60) }), (std::vector<Event> { off (5, 60) }));
}

TEST (SustainPedal, NoteOnWithVelocityZeroCountsAsNoteOffAndOtherMessagesPass)
{
    SimpleProcessor pedal;
    const Event zeroOn = on (2, 62, 0);
    const Event bend { 3, { 0xE0, 0x00, 0x40 } };
    EXPECT_EQ (filtered (pedal, { cc (0, 64, 127), on (1, 62), zeroOn, bend, cc (4, 1, 10) }),
               (std::vector<Event> { on (1, 62), bend, cc (4, 1, 10) }));
    EXPECT_EQ (filtered (pedal, { cc (9, 64, 0) }), (std::vector<Event> { off (9, 62, 25) }));
    // Released once: a second pedal-up has nothing left to release.
    EXPECT_TRUE (filtered (pedal, { cc (0, 64, 127), cc (1, 64, 0) }).empty());
}

TEST (NoteList, MovesToGrowableStorageForGoodPastTwoHundredNotesKeepingOrder)
{
    Kesh::Midi::NoteList list;
    for (int i = 0; i < 200; ++i)
        list.add (i);
    EXPECT_TRUE (list.isInPlace());
    // The first 200 entries fit in place; the 201st forces the move.
    list.add (1000);
    EXPECT_FALSE (list.isInPlace());
    EXPECT_EQ (list.size(), 201);
    // Removal is by value and closes the gap, so index 5 now holds 6 and 1000 stays last.
    list.remove (5);
    EXPECT_FALSE (list.contains (5));
    EXPECT_EQ (list.begin()[5], 6);
    EXPECT_EQ (list.end()[-1], 1000);
    list.clear();
    EXPECT_EQ (list.size(), 0);
    // Clearing empties the list but keeps the growable storage.
    EXPECT_FALSE (list.isInPlace());
}
