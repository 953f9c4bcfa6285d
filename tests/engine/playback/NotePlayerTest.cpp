/*
 * Renders hand-made slots through the player and compares what comes out, event by event, with
 * samples worked out from the beats. One beat is 16384 samples, so the fractions of a beat used
 * here fall on whole samples. PlayerRun updates the clock, renders the slot and shifts the events
 * by the samples rendered so far, so expected positions count from the start of the run and not
 * from the song position, even after a jump. Play heads, pattern data and switch points are
 * further results of a render and are read between blocks, because a later block can change them.
 */
#include "tests/engine/playback/NotePlayerFixture.h"

using namespace Kesh::Testing;
using Kesh::Sequencer::PatternData;
using Kesh::Sequencer::PlaybackSlot;

TEST (NotePlayer, NonLoopingNoteStartsAndEndsOnItsSamples)
{
    // Beat 0.5 is sample 8192 and the end at beat 0.75 is sample 12288. The default velocity 0.8
    // gives 101.6 of 127, hence the 102 found in the expected lists.
    PlayerRun run;
    const auto slot = slotOf ({ note (0.5, 0.25, 60) });
    EXPECT_EQ (run.until (slot, 20000, 100), (std::vector<Event> { on (8192, 60, 102), off (12288, 60) }));
}

TEST (NotePlayer, ChannelAndOutOfRangeNotes)
{
    PlayerRun run;
    // Channel 0 plays on channel 1, channel 20 on 16; note numbers outside 0..127 never play.
    const auto slot = slotOf ({ note (0.0, 0.5, 40, 0.8f, 1.0f, 0), note (0.0, 0.5, 41, 0.8f, 1.0f, 20),
                                note (0.0, 0.5, 128, 0.8f), note (0.0, 0.5, -1, 0.8f) });
    // Comparing the whole list also shows that the two unplayable notes leave no stray note-off.
    EXPECT_EQ (run.until (slot, 10000, 512),
               (std::vector<Event> { on (0, 40, 102, 1), on (0, 41, 102, 16), off (8192, 40, 0, 1), off (8192, 41, 0, 16) }));
}

TEST (NotePlayer, ProbabilityZeroNeverSoundsAndOneAlwaysSounds)
{
    // Several seeds are tried because both ends of the range must hold whatever numbers are drawn.
    // A probability of 0 must lose even the lowest draw and 1 must win even the highest.
    for (const float probability : { 0.0f, 1.0f })
        for (const juce::int64 seed : { 1, 99, 123456789 })
        {
            PlayerRun run;
            run.player.setRandomSeed (seed);
            auto slot = slotOf ({}, true, 1.0);
            for (int i = 0; i < 16; ++i)
                slot.notes.events.add (note (i / 16.0, 1.0 / 32.0, 60 + i, 0.8f, probability));
            // Eight passes of a one-beat loop with 16 notes each give 128 note-ons. Every note has
            // its own pitch, so none can take over another.
            const auto events = run.until (slot, sampleAt (8.0), 256);
            const auto noteOns = std::count_if (events.begin(), events.end(), [] (const Event& e) { return (e.bytes[0] & 0xF0) == 0x90; });
            EXPECT_EQ (noteOns, probability > 0.0f ? 16 * 8 : 0) << "probability " << probability << " seed " << seed;
        }
}

TEST (NotePlayer, VelocityBytesRoundHalfToEvenWithinTheRandomRange)
{
    struct Case
    {
        float velocity, minimum, maximum;
        int lowest, highest;
    };
    // The random range is added to the velocity before it is scaled and limited: 0.8 with -0.2 to
    // 0.2 covers 0.6 to 1.0, which is 76.2 to 127 and so the bytes 76 to 127.
    const Case cases[] = {
        { 0.8f, 0.3f, 0.3f, 102, 102 },  // 101.6; equal bounds add nothing
        { 0.5f, 0.0f, 0.0f, 64, 64 },    // 63.5 goes to the even 64
        { 0.0f, 0.0f, 0.0f, 1, 1 },      // silent velocities still sound
        { 1.3f, 0.0f, 0.0f, 127, 127 },
        { 0.8f, -0.2f, 0.2f, 76, 127 },
    };
    for (const auto& c : cases)
    {
        PlayerRun run;
        auto slot = slotOf ({}, true, 1.0);
        for (int i = 0; i < 32; ++i)
        {
            auto n = note (i / 32.0, 1.0 / 64.0, 60, c.velocity);
            n.event.velocityMin = c.minimum;
            n.event.velocityMax = c.maximum;
            slot.notes.events.add (n);
        }
        // Both start values lie outside the velocity bytes. A run without note-ons would keep 255
        // and -1 and pass the two bounds below, and only the checks after them would fail.
        int lowest = 255, highest = -1;
        for (const auto& e : run.until (slot, sampleAt (16.0), 512))
            if ((e.bytes[0] & 0xF0) == 0x90)
            {
                lowest = std::min (lowest, (int) e.bytes[2]);
                highest = std::max (highest, (int) e.bytes[2]);
            }
        EXPECT_GE (lowest, c.lowest) << c.velocity << " " << c.minimum;
        EXPECT_LE (highest, c.highest) << c.velocity << " " << c.minimum;
        if (c.lowest != c.highest)
        {
            // 512 draws spread over the range.
            EXPECT_LT (lowest, 80);
            EXPECT_GT (highest, 120);
        }
        else
        {
            EXPECT_EQ (lowest, c.lowest);
        }
    }
}

TEST (NotePlayer, LoopWrapInsideABlockEndsSoundingNotesAndStartsSlotTimeZeroThere)
{
    PlayerRun run;
    // The second note would last until beat 4.5, but the loop ends at 4, so its note-off comes at
    // the wrap, ahead of the note-on for slot time zero. The run stops at 70000, before the
    // restarted note would end at 73728.
    const auto slot = slotOf ({ note (0.0, 0.5, 62), note (3.5, 1.0, 60) }, true, 4.0);
    // Blocks of 100 samples: the wrap at beat 4 (sample 65536) lies 36 samples into a block.
    const std::vector<Event> expected { on (0, 62, 102), off (8192, 62), on (57344, 60, 102), off (65536, 60), on (65536, 62, 102) };
    EXPECT_EQ (run.until (slot, 70000, 100), expected);
}

TEST (NotePlayer, JumpIntoANoteStartsItAtTheFirstSampleAndItEndsOnTime)
{
    PlayerRun run;
    const auto slot = slotOf ({ note (0.5, 1.0, 60) });
    // The note spans beats 0.5 to 1.5, so half a beat of it is left after the jump. That is 8192
    // samples, counted from the first one rendered.
    run.clock.jumpTo (1.0);
    EXPECT_EQ (run.until (slot, 10000, 64), (std::vector<Event> { on (0, 60, 102), off (8192, 60) }));
}

TEST (NotePlayer, JumpBackwardsEndsTheSoundingNoteAndRestartsItWhereTimeResumes)
{
    PlayerRun run;
    const auto slot = slotOf ({ note (0.5, 1.0, 60) });
    run.clock.jumpTo (0.75);
    run.until (slot, 4096, 64); // now at beat 1.0, the note sounds
    // The song lands on beat 0.5625, still inside the note, which therefore has 0.9375 beats or
    // 15360 samples to go. The note must end and start again on sample 4096, in that order,
    // although the old and the new position are both within it.
    run.clock.jumpTo (0.5 + 1.0 / 16.0);
    const auto afterJump = run.until (slot, 4096 + 16384, 64);
    EXPECT_EQ (afterJump, (std::vector<Event> { off (4096, 60), on (4096, 60, 102), off (4096 + 15360, 60) }));
}

TEST (NotePlayer, OverlappingNotesOfOnePitchStopTheFirstBeforeTheSecondStarts)
{
    // The second note owns the pitch from its start: the first one's end (beat 1, inside a block
    // of 100, on a boundary of 1024) does not cut it short.
    for (const int blockSize : { 100, 1024 })
    {
        PlayerRun run;
        const auto slot = slotOf ({ note (0.0, 1.0, 60), note (0.5, 1.0, 60) });
        EXPECT_EQ (run.until (slot, 30000, blockSize),
                   (std::vector<Event> { on (0, 60, 102), off (8192, 60), on (8192, 60, 102), off (24576, 60) }))
            << blockSize;
    }
}

TEST (NotePlayer, ShortNoteOverlappingALaterOneOfThePitchWithinOneBlockStaysBalanced)
{
    // Both notes start and the first ends inside one block: the second start must still end the
    // first before it sounds, and the first one's end must not cut the second, whatever the order
    // of the list.
    for (const bool reversed : { false, true })
    {
        PlayerRun run;
        // Lengths given as multiples of a sample are exact here, because a sample is a power of
        // two of a beat. The second note runs from 50 to 350, and the first one's end at 100 must
        // produce no event.
        const auto first = note (0.0, 100 * beatsPerSample, 60);
        const auto second = note (50 * beatsPerSample, 300 * beatsPerSample, 60);
        const auto slot = reversed ? slotOf ({ second, first }) : slotOf ({ first, second });
        EXPECT_EQ (run.until (slot, 2048, 1024), (std::vector<Event> { on (0, 60, 102), off (50, 60), on (50, 60, 102), off (350, 60) }))
            << reversed;
    }
}

TEST (NotePlayer, TransportStopEndsTheNoteAtTheFirstStoppedBlockAndReleasesPlayHeads)
{
    PlayerRun run;
    auto slot = slotOf ({ note (0.0, 4.0, 60) });
    auto playHead = std::make_shared<Kesh::Sequencer::PlayHead>();
    slot.notes.playHeads.push_back ({ 0.0, 4.0, playHead, true });

    run.until (slot, 8192, 64);
    EXPECT_EQ (playHead->state.load(), Kesh::Sequencer::insideSpan);
    // The play head holds the fraction of its span reached by the last sample rendered, 8191, and
    // not by the next one. With a span of four beats that is just under 0.125.
    EXPECT_NEAR (playHead->position.load(), (8191 * beatsPerSample) / 4.0, 1e-9);

    run.clock.setPlaying (false);
    // The note-off falls on the first sample of the stopped block, and the block after it must not
    // repeat it.
    EXPECT_EQ (run.block (slot, 64), (std::vector<Event> { off (8192, 60) }));
    EXPECT_EQ (playHead->state.load(), Kesh::Sequencer::outsideSpan);
    EXPECT_TRUE (run.block (slot, 64).empty());
}

TEST (NotePlayer, PlayHeadLeavesItsSpanWhenPlaybackPassesIt)
{
    PlayerRun run;
    // The span covers only the first half of the loop, so the head has to leave at slot time 1 and
    // enter again after the wrap at beat 2.
    auto slot = slotOf ({}, true, 2.0);
    auto playHead = std::make_shared<Kesh::Sequencer::PlayHead>();
    slot.notes.playHeads.push_back ({ 0.0, 1.0, playHead, true });
    run.until (slot, sampleAt (0.5), 64);
    EXPECT_EQ (playHead->state.load(), Kesh::Sequencer::insideSpan);
    run.until (slot, sampleAt (1.5), 64);
    EXPECT_EQ (playHead->state.load(), Kesh::Sequencer::outsideSpan);
    run.until (slot, sampleAt (2.25), 64); // looped back into it
    EXPECT_EQ (playHead->state.load(), Kesh::Sequencer::insideSpan);
}

TEST (NotePlayer, SlotThatStopsPlayingEndsItsNotesOneBlockLater)
{
    PlayerRun run;
    auto slot = slotOf ({ note (0.0, 4.0, 60) });
    run.until (slot, 1024, 64);
    // The slot is changed between two renders, so the player first sees it in the block starting
    // at 1024 and ends the note on that block's first sample.
    slot.playing = false;
    EXPECT_EQ (run.block (slot, 64), (std::vector<Event> { off (1024, 60) }));
}

TEST (NotePlayer, MarkerFiresOnceAtTheBoundarySampleOfTheView)
{
    PlayerRun run;
    auto data = std::make_shared<PatternData>();
    data->slot = 3;
    auto meta = slotOf ({}, true, 1.0);
    meta.notes.markers.push_back ({ 0.0, 1.0, data, true });

    run.block (meta, 100);
    ASSERT_EQ (run.player.getSwitchPoints().size(), 1u);
    EXPECT_EQ (run.player.getSwitchPoints()[0].sample, 0);
    EXPECT_TRUE (data->done);

    // The flag is cleared in the middle of the marker's span. That alone must not make it fire:
    // the blocks up to sample 16300 stay without switch points, and the new slot number is
    // reported only at the loop boundary.
    run.until (meta, 8200, 100);
    data->done = false;
    data->slot = 5;
    // Blocks of 100: beat 1 (sample 16384) lies 84 samples into the block that starts at 16300.
    while (run.clock.blockStart < 16300)
    {
        run.block (meta, 100);
        EXPECT_TRUE (run.player.getSwitchPoints().empty());
    }
    run.block (meta, 100);
    ASSERT_EQ (run.player.getSwitchPoints().size(), 1u);
    EXPECT_EQ (run.player.getSwitchPoints()[0].slot, 5);
    EXPECT_EQ (run.player.getSwitchPoints()[0].sample, 84);
    // The time is slot time, which is back at zero on the boundary sample, although the song
    // stands at beat 1.
    EXPECT_DOUBLE_EQ (run.player.getSwitchPoints()[0].time, 0.0);
    EXPECT_TRUE (data->done);

    run.until (meta, sampleAt (3.0), 100);
    EXPECT_TRUE (run.player.getSwitchPoints().empty());
}

TEST (NotePlayer, RestartPutsSlotTimeZeroAtTheGivenSongPosition)
{
    PlayerRun run;
    const auto slot = slotOf ({ note (0.0, 0.25, 60) }, true, 4.0);
    run.until (slot, sampleAt (1.0), 64);
    // Events of the first pass would otherwise be in the list compared below. Without the restart
    // the four-beat loop would not play the note again before beat 4.
    run.all.clear();
    run.player.restartAt (run.clock.position());
    run.until (slot, sampleAt (1.5), 64);
    EXPECT_EQ (run.all, (std::vector<Event> { on (sampleAt (1.0), 60, 102), off (sampleAt (1.25), 60) }));
}

// Blocks between a pattern's notes skip the note renderer and only move the play heads; after one
// of them passes a span's start or end, the next ones must still enter and leave every span on the
// same block, at the same position, as the full renderer does.
TEST (NotePlayer, PlayHeadsCrossTheirSpanBoundsBetweenNotesAsTheFullRendererHasThem)
{
    // The setting is static and so shared by all players. The destructor turns steady views on
    // again however the recording ends, so later tests do not run with them off.
    struct SteadyViews
    {
        explicit SteadyViews (bool allowed) { Kesh::Sequencer::NotePlayer::allowSteadyViews (allowed); }
        ~SteadyViews() { Kesh::Sequencer::NotePlayer::allowSteadyViews (true); }
    };

    const auto record = [] (bool steady, int blockSize) {
        const SteadyViews views (steady);
        PlayerRun run;
        auto slot = slotOf ({ note (0.0, 0.1, 60), note (3.0, 0.1, 62) }, true, 4.0);
        std::vector<std::shared_ptr<Kesh::Sequencer::PlayHead>> heads;
        // Nested and staggered spans, most of whose bounds fall between the notes.
        for (const auto [start, length] : { std::pair { 0.0, 4.0 }, { 0.0, 1.0 }, { 1.0, 0.5 }, { 1.25, 0.75 }, { 2.5, 1.0 }, { 3.5, 0.25 } })
        {
            heads.push_back (std::make_shared<Kesh::Sequencer::PlayHead>());
            slot.notes.playHeads.push_back ({ start, length, heads.back(), true });
        }
        // The player is driven directly here because PlayerRun::block passes no note index.
        Kesh::Sequencer::NoteIndex index;
        index.build (slot.notes);

        // State and position of every head are kept after each block, and the two recordings are
        // compared without tolerance, so a bound crossed one block late shows up. Nine beats take
        // the four-beat loop through two wraps.
        std::vector<std::pair<int, double>> seen;
        while (run.clock.blockStart < sampleAt (9.0))
        {
            run.clock.song.update (nullptr, blockSize);
            run.player.render (Kesh::Audio::BlockView (run.clock.song), slot, &index);
            run.clock.blockStart += blockSize;
            for (const auto& head : heads)
                seen.push_back ({ head->state.load(), head->position.load() });
        }
        return seen;
    };

    // Blocks of 64 divide a quarter beat (4096 samples) evenly, so the span bounds fall on block
    // starts. With 37 and 500 most of them fall inside a block.
    for (const auto blockSize : { 64, 37, 500 })
    {
        const auto full = record (false, blockSize);
        EXPECT_EQ (record (true, blockSize), full) << blockSize;
    }
}
