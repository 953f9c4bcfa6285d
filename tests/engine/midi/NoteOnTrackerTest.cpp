/*
 * Checks that notes still sounding are ended on an all-off controller or a change of activity.
 * Each test feeds one tracker several buffers in turn, because notes recorded in one buffer are
 * ended in a later one. The active flag is passed with each buffer, and the tracker reacts when it
 * differs from the previous call.
 */
#include "engine/midi/NoteOnTracker.h"
#include "tests/engine/midi/MidiEventList.h"

using namespace Kesh::Testing;
using Kesh::Midi::NoteOnTracker;

namespace
{
std::vector<Event> run (NoteOnTracker& tracker, std::initializer_list<Event> input, bool active, bool clearOnActivate = false)
{
    auto buffer = bufferOf (input);
    tracker.process (buffer, active, clearOnActivate);
    return eventsOf (buffer);
}
} // namespace

TEST (NoteOnTracker, AllSoundOffOnAnyChannelEndsEveryTrackedNoteChannelOneFirst)
{
    NoteOnTracker tracker;
    run (tracker, { on (0, 64, 100, 3), on (0, 60, 100, 1) }, true);
    // The controller's own channel 16 does not matter, and the controller is not passed on. The
    // note-offs are ordered by channel, although channel 3 was struck first.
    EXPECT_EQ (run (tracker, { cc (17, 120, 0, 16) }, true), (std::vector<Event> { off (17, 60, 0, 1), off (17, 64, 0, 3) }));
    // They are forgotten: a second controller finds nothing.
    EXPECT_TRUE (run (tracker, { cc (20, 123, 0) }, true).empty());
}

TEST (NoteOnTracker, NotesEndedByNoteOffOrZeroVelocityAreNotTracked)
{
    NoteOnTracker tracker;
    run (tracker, { on (0, 60), on (0, 61), on (0, 62) }, true);
    run (tracker, { off (1, 60), on (2, 61, 0) }, true);
    // 60 and 61 have already ended, so sending note-offs for them again would be wrong; 62 alone
    // is left.
    EXPECT_EQ (run (tracker, { cc (3, 123, 0) }, true), (std::vector<Event> { off (3, 62) }));
}

TEST (NoteOnTracker, GoingInactiveEndsTrackedNotesAtSampleZeroBeforeTheBuffersEvents)
{
    NoteOnTracker tracker;
    run (tracker, { on (4, 48, 90, 2) }, true);
    EXPECT_EQ (run (tracker, { on (0, 50) }, false), (std::vector<Event> { off (0, 48, 0, 2), on (0, 50) }));
    EXPECT_FALSE (tracker.isActive());
}

TEST (NoteOnTracker, ActivatingWithClearForgetsSilentlyWithoutClearEndsThem)
{
    NoteOnTracker forgetting;
    run (forgetting, { on (0, 60) }, false); // tracked even while inactive
    // With the clear flag, activation drops the record without output, so the controller in the
    // next run finds nothing to end.
    EXPECT_TRUE (run (forgetting, {}, true, true).empty());
    EXPECT_TRUE (run (forgetting, { cc (0, 123, 0) }, true).empty());

    NoteOnTracker ending;
    run (ending, { on (0, 60) }, false);
    // The note-off for 60 must precede the new 62, although both are at sample 0.
    EXPECT_EQ (run (ending, { on (0, 62) }, true, false), (std::vector<Event> { off (0, 60), on (0, 62) }));
}

TEST (NoteOnTracker, OtherEventsPassUnchanged)
{
    NoteOnTracker tracker;
    const Event bend { 9, { 0xE0, 1, 2 } };
    EXPECT_EQ (run (tracker, { cc (1, 7, 100), bend }, false), (std::vector<Event> { cc (1, 7, 100), bend }));
}
