/*
 * Feeds a transport block by block, from its own clock or from a host play head the test controls,
 * and checks the beat position of each sample, the position the next block continues from and
 * whether a jump was reported. The record carries its state from one update to the next, so most
 * tests first use an update to set what is expected and then vary what the host says. Beats and
 * samples may each be missing, stale or contradictory, and the cases fix which of them decides.
 * The last test reads the same record through the play heads handed on to others.
 */
#include "engine/playback/BlockView.h"
#include "engine/playback/InternalPlayHead.h"
#include "engine/playback/Transport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

using Kesh::Audio::BlockView;
using Kesh::Audio::Transport;
using PositionInfo = juce::AudioPlayHead::PositionInfo;

namespace
{
// A host play head that reports whatever the test sets.
struct HostPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    juce::Optional<PositionInfo> position;
};

// An empty tempo stands for a host that reports none, while leaving the argument out gives 120
// BPM.
PositionInfo hostPosition (juce::int64 sample, double ppq, bool playing, juce::Optional<double> bpm = 120.0)
{
    PositionInfo info;
    info.setTimeInSamples (sample);
    info.setPpqPosition (ppq);
    info.setIsPlaying (playing);
    info.setBpm (bpm);
    return info;
}
} // namespace

TEST (Transport, OwnClockAdvancesPerSampleAndContinuesIntoTheNextBlock)
{
    Transport t;
    t.info.setBpm (120.0);
    t.info.setPpqPosition (2.0);
    t.prepare (480, 48000.0);
    // 2880000 is 48000 samples times 60 seconds, so one sample is 1/24000 beat and a block of 480
    // is 0.02 beats.
    EXPECT_DOUBLE_EQ (t.beatsPerSample, 120.0 / 2880000.0);

    t.update (nullptr, 480);
    ASSERT_EQ (t.getNumSamples(), 480);
    EXPECT_DOUBLE_EQ (t.positionAt (0), 2.0);
    EXPECT_DOUBLE_EQ (t.positionAt (479), 2.0 + 479 * t.beatsPerSample);
    EXPECT_NEAR (t.nextPosition, 2.02, 1e-12);
    EXPECT_FALSE (t.jumped);
    // After an update the info describes the end of the block, which is where the next one begins,
    // while positionAt still covers the block itself.
    EXPECT_EQ (*t.info.getTimeInSamples(), 480);

    t.update (nullptr, 480);
    EXPECT_NEAR (t.positionAt (0), 2.02, 1e-12);
    EXPECT_NEAR (t.nextPosition, 2.04, 1e-12);
    EXPECT_FALSE (t.jumped);
}

TEST (Transport, StoppedRecordHoldsItsPosition)
{
    Transport t;
    t.prepare (64, 48000.0);
    t.info.setIsPlaying (false);
    t.info.setPpqPosition (3.5);
    t.update (nullptr, 64);
    ASSERT_EQ (t.getNumSamples(), 64);
    // Compared exactly, since a stopped record must not gather even a rounding error.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (t.positionAt (i), 3.5) << i;
    EXPECT_DOUBLE_EQ (t.nextPosition, 3.5);
    EXPECT_FALSE (t.jumped);
}

TEST (Transport, HostLoopWrapsPositionsPastItsEndToItsStart)
{
    HostPlayHead host;
    auto info = hostPosition (1000, 15.99, true);
    info.setIsLooping (true);
    info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 8.0, 16.0 });
    host.position = info;

    Transport t;
    t.prepare (480, 48000.0);
    t.update (&host, 480); // 0.02 beats: 15.99 .. 16.01
    // The loop end is reached about 240 samples into the block. From there the loop length of 8 is
    // taken off, so the block that would end at 16.01 ends at 8.01.
    const auto bps = 120.0 / 2880000.0;
    for (int i = 0; i < 480; ++i)
    {
        const auto x = 15.99 + i * bps;
        EXPECT_NEAR (t.positionAt (i), x < 16.0 ? x : x - 8.0, 1e-9) << i;
    }
    EXPECT_NEAR (t.nextPosition, 8.01, 1e-9);
    EXPECT_NEAR (*t.info.getPpqPosition(), 8.01, 1e-9);
}

TEST (Transport, HostBlockStartingBeyondTheLoopIsNotWrapped)
{
    HostPlayHead host;
    auto info = hostPosition (0, 20.0, true);
    info.setIsLooping (true);
    info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 8.0, 16.0 });
    host.position = info;

    Transport t;
    t.prepare (64, 48000.0);
    t.update (&host, 64);
    // Beat 20 is already past the loop end at 16. Wrapping it would move the song to a place the
    // host is not playing.
    EXPECT_DOUBLE_EQ (t.positionAt (0), 20.0);
    EXPECT_GT (t.positionAt (63), 20.0);
}

TEST (Transport, JumpIsFlaggedBeyondThirtySamplesWhilePlayingAndOnAnyDifferenceWhileStopped)
{
    struct Case
    {
        juce::int64 difference;
        bool playing;
        bool jumped;
    };
    // While playing, the tolerated differences run from -30 to 29, so the two edges are not
    // symmetrical: 30 is a jump and -30 is not. While stopped, a single sample is enough.
    const Case cases[] = {
        { 1000, true, true }, { 29, true, false }, { 30, true, true }, { -30, true, false },
        { -31, true, true },  { 0, true, false },  { 1, false, true }, { -1, false, true }, { 0, false, false },
    };
    for (const auto& c : cases)
    {
        HostPlayHead host;
        Transport t;
        t.prepare (100, 48000.0);
        host.position = hostPosition (5000, 0.0, c.playing);
        t.update (&host, 100); // expects the next block at 5100 (playing) or 5000 (stopped)
        const auto expected = t.expectedSample;
        // The beats move from 0 to 1 in every case, yet a sample difference of 0 reports no jump.
        // With a sample position present, the samples decide.
        host.position = hostPosition (expected + c.difference, 1.0, c.playing);
        t.update (&host, 100);
        EXPECT_EQ (t.jumped, c.jumped) << "difference " << c.difference << (c.playing ? " playing" : " stopped");
    }
}

TEST (Transport, ForcedJumpIsReportedOnceAndMissingHostTempoMeans100Bpm)
{
    HostPlayHead host;
    host.position = hostPosition (0, 0.0, true, {});
    Transport t;
    t.prepare (64, 44100.0);
    t.update (&host, 64);
    EXPECT_DOUBLE_EQ (t.beatsPerSample, 100.0 / (44100.0 * 60.0));

    // The request is used up by one update, so the second one below must run on without a jump.
    t.forceJump = true;
    t.update (nullptr, 64);
    EXPECT_TRUE (t.jumped);
    t.update (nullptr, 64);
    EXPECT_FALSE (t.jumped);
}

TEST (Transport, HostWithoutPositionKeepsTheLastOne)
{
    HostPlayHead host;
    host.position = hostPosition (480, 4.0, true);
    Transport t;
    t.prepare (64, 48000.0);
    t.update (&host, 64);
    // The play head is still there but has nothing to report, which differs from passing no play
    // head at all.
    host.position = {};
    t.update (&host, 64);
    // `info` still describes where the previous block ended, so the record runs on.
    EXPECT_FALSE (t.jumped);
    EXPECT_NEAR (t.positionAt (0), 4.0 + 64 * t.beatsPerSample, 1e-12);
}

TEST (Transport, AHostTempoIsUsedWithinTheEnginesRangeAndTheFallbackOtherwise)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    // The two ends of the range are treated differently: 5000 is limited to 999, but 0.5 is not
    // raised to 1 and takes the fallback of 90, as do zero, negative, missing and non-finite
    // tempos.
    const std::pair<juce::Optional<double>, double> cases[] {
        { 120.0, 120.0 }, { 1.0, 1.0 }, { 999.0, 999.0 }, { 5000.0, 999.0 }, { 0.5, 90.0 }, { 0.0, 90.0 },
        { -120.0, 90.0 }, { nan, 90.0 }, { infinity, 90.0 }, { -infinity, 90.0 }, { {}, 90.0 },
    };
    for (const auto& [bpm, runsAt] : cases)
    {
        Transport t;
        t.prepare (64, 48000.0);
        t.updateFrom (hostPosition (0, 0.0, true, bpm), 64, 90.0);
        EXPECT_EQ (t.getTempo(), runsAt) << bpm.orFallback (-1.0);
        EXPECT_DOUBLE_EQ (t.positionAt (63), 63 * runsAt / (48000.0 * 60.0));
    }
}

TEST (Transport, WithoutAPositionInBeatsTheRecordRunsOnAndAJumpTakesTheSongFromSampleZeroAtTheTempo)
{
    HostPlayHead host;
    Transport t;
    t.prepare (100, 48000.0);
    const auto bps = 120.0 / (48000.0 * 60.0);
    // Clearing the beats matters, since a position of 0.0 would be taken as a real one.
    const auto withoutBeats = [] (juce::int64 sample, bool playing = true) {
        auto info = hostPosition (sample, 0.0, playing);
        info.setPpqPosition (juce::nullopt);
        return info;
    };

    host.position = withoutBeats (48000); // one second in: a jump from where a new record stands
    t.update (&host, 100);
    EXPECT_TRUE (t.jumped);
    EXPECT_DOUBLE_EQ (t.positionAt (0), 2.0);

    // The samples run on (within the hosts' drift), the position with them, whatever the tempo.
    host.position = withoutBeats (48100 + 12);
    host.position->setBpm (60.0);
    t.update (&host, 100);
    EXPECT_FALSE (t.jumped);
    // The start still follows from the previous block at 120 BPM. The new tempo of 60 counts only
    // from this block on, so it appears in the next position alone.
    EXPECT_DOUBLE_EQ (t.positionAt (0), 2.0 + 100 * bps);
    EXPECT_DOUBLE_EQ (t.nextPosition, 2.0 + 100 * bps + 100 * 60.0 / (48000.0 * 60.0));

    // A relocation, even backwards to before the song, is a jump and starts over from the samples.
    host.position = withoutBeats (-24000);
    // Half a second before the song start at 120 BPM is beat -1. Negative positions are kept, not
    // limited to zero.
    t.update (&host, 100);
    EXPECT_TRUE (t.jumped);
    EXPECT_DOUBLE_EQ (t.positionAt (0), -1.0);

    // Stopped, the position stays, and moves with the samples.
    host.position = withoutBeats (-23900, false);
    // The previous block began at -24000 and had 100 samples, so -23900 is just what was expected.
    t.update (&host, 100);
    EXPECT_FALSE (t.jumped);
    EXPECT_EQ (t.positionAt (99), t.nextPosition);
    // A stopped block does not advance the expected sample, so the record still waits at -23900
    // and the move to 0 counts as a jump.
    host.position = withoutBeats (0, false);
    t.update (&host, 100);
    EXPECT_TRUE (t.jumped);
    EXPECT_EQ (t.positionAt (0), 0.0);
}

TEST (Transport, WithoutASamplePositionJumpsAreReadFromTheBeats)
{
    HostPlayHead host;
    Transport t;
    t.prepare (100, 48000.0);
    const auto bps = 120.0 / (48000.0 * 60.0);
    struct Case
    {
        double beatsAfterExpected; // in samples' worth at the tempo
        bool playing;
        bool jumped;
    };
    const Case cases[] { { 0, true, false },  { 29, true, false }, { 30, true, true }, { -30, true, false },
                         { -31, true, true }, { 0, false, false }, { 1, false, true } };
    for (const auto& c : cases)
    {
        // The transport is shared by all cases, so this first update may itself be a jump. It only
        // brings the record to beat 4, and the flag is read after the second update.
        host.position = hostPosition (0, 4.0, c.playing);
        host.position->setTimeInSamples (juce::nullopt);
        t.update (&host, 100);
        // The offset is turned into beats, 30 samples being 0.00125 at this tempo, so the limits
        // can be compared with those used for sample positions.
        host.position->setPpqPosition (t.nextPosition + c.beatsAfterExpected * bps);
        const auto expectedSample = t.expectedSample;
        t.update (&host, 100);
        EXPECT_EQ (t.jumped, c.jumped) << c.beatsAfterExpected << (c.playing ? " playing" : " stopped");
        EXPECT_EQ (t.blockStart, expectedSample) << "the sample position the record expected";
    }

    // When the host's sample position comes back, it is no jump while the beats run on.
    host.position = hostPosition (0, 4.0, true);
    host.position->setTimeInSamples (juce::nullopt);
    t.update (&host, 100);
    // The sample number has nothing to do with the count the record kept meanwhile. It is accepted
    // because the beats are where they were expected, and counting goes on from it.
    host.position = hostPosition (777777, t.nextPosition, true);
    t.update (&host, 100);
    EXPECT_FALSE (t.jumped);
    host.position = hostPosition (777877, t.nextPosition, true);
    t.update (&host, 100);
    EXPECT_FALSE (t.jumped);
    // The beats still run on here, so only the 31 samples of difference can cause this jump.
    host.position = hostPosition (777977 + 31, t.nextPosition, true);
    t.update (&host, 100);
    EXPECT_TRUE (t.jumped) << "and from then on the samples tell";
}

TEST (Transport, AHostRepeatingItselfWhilePlayingNeitherJumpsNorMovesNorStallsARunningSampleClock)
{
    HostPlayHead host;
    Transport t;
    t.prepare (100, 48000.0);
    const auto bps = 120.0 / (48000.0 * 60.0);

    host.position = hostPosition (9600, 0.4, true);
    t.update (&host, 100);
    // The held blocks below must stand at this position, where the first block ended, and not at
    // the repeated 0.4.
    const auto next = t.nextPosition;

    // The same position again, with or without its beats: the record holds where it is.
    for (const auto beats : { true, false })
    {
        auto again = hostPosition (9600, 0.4, true);
        if (! beats)
            again.setPpqPosition (juce::nullopt);
        host.position = again;
        t.update (&host, 100);
        EXPECT_FALSE (t.jumped) << beats;
        EXPECT_EQ (t.positionAt (0), next) << beats;
        EXPECT_EQ (t.positionAt (99), next) << beats;
        EXPECT_TRUE (t.isPlaying());
        // Were this to advance with each held block, the host's return at 9700 would look like a
        // jump backwards.
        EXPECT_EQ (t.expectedSample, 9700) << "still expected where the held block began";
    }

    // The host goes on from there: no jump, and the position continues.
    host.position = hostPosition (9700, 0.4 + 100 * bps, true);
    t.update (&host, 100);
    EXPECT_FALSE (t.jumped);
    EXPECT_EQ (t.positionAt (0), next);

    // Beats repeated while the samples run on: the beats are stale, the record runs on.
    host.position = hostPosition (9800, 0.4 + 100 * bps, true);
    // The beats repeat those of the block before, while the sample has moved on by 100 as
    // expected. Taking the beats at their word would set the song back by a block.
    t.update (&host, 100);
    EXPECT_FALSE (t.jumped);
    EXPECT_DOUBLE_EQ (t.positionAt (0), 0.4 + 200 * bps);

    // A sample position that repeats while the beats move: the beats tell.
    host.position = hostPosition (9800, 0.4 + 300 * bps, true);
    // The last block ended at 0.4 plus 300 samples' worth, so these beats continue the record
    // although the sample number has not moved.
    t.update (&host, 100);
    EXPECT_FALSE (t.jumped);
    EXPECT_DOUBLE_EQ (t.positionAt (0), 0.4 + 300 * bps);
    // The sample is the same as before, so only the beats can reveal this relocation.
    host.position = hostPosition (9800, 2.0, true);
    t.update (&host, 100);
    EXPECT_TRUE (t.jumped);
}

TEST (Transport, BeatsAHostRoundsToItsTicksGiveTheBlocksExactStartAndNeverGoBack)
{
    // Hosts that count in ticks (1/1920 beat) round the beats they give, so a block may start a
    // few samples off the host's grid, and a chord on a bar line then misses the step it belongs
    // to. The record finds the exact start from a run of blocks, and it never goes back.
    enum class Rounding
    {
        none,
        nearest,
        down
    };
    struct Case
    {
        double tempo;
        int block;
        Rounding rounding;
        juce::int64 firstSample;
        double worst, settled; // the largest error allowed, and after 100 blocks, in ticks
    };
    // The blocks do not span whole ticks, for example 61.44 for 1024 samples at 90 BPM, so the
    // rounding error differs from block to block. Rounding down always errs to the same side,
    // which is why its settled limit leaves room for about half a tick.
    const Case cases[] {
        { 90.0, 1024, Rounding::nearest, 0, 0.5, 0.05 },
        { 90.0, 1024, Rounding::nearest, 123457, 0.5, 0.05 },
        { 120.0, 256, Rounding::nearest, 48000, 0.5, 0.05 },
        { 137.0, 500, Rounding::nearest, 777, 0.5, 0.05 },
        { 90.0, 1024, Rounding::down, 123457, 1.0, 0.55 },
        { 90.0, 1024, Rounding::none, 123457, 0.0, 0.0 },
    };
    constexpr double tick = 1.0 / 1920.0, rate = 48000.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.tempo) + " BPM, blocks of " + std::to_string (c.block) + ", rounding "
                      + std::to_string ((int) c.rounding) + ", from sample " + std::to_string (c.firstSample));
        const auto bps = c.tempo / (rate * 60.0);
        const auto given = [&] (double exact) {
            switch (c.rounding)
            {
                case Rounding::nearest: return std::round (exact / tick) * tick;
                case Rounding::down: return std::floor (exact / tick) * tick;
                // Leaves the switch for the return below, which hands back the exact beats.
                case Rounding::none: break;
            }
            return exact;
        };

        HostPlayHead host;
        Transport t;
        t.prepare (c.block, rate);
        auto sample = c.firstSample;
        double previousEnd = 0.0;
        for (int k = 0; k < 300; ++k)
        {
            // A relocation half way: from there the host's beats are taken as they come.
            const auto relocated = k == 150;
            // Three seconds and 11 samples is far beyond the tolerated drift, so the record must
            // report a jump and drop what it learned from the earlier blocks.
            if (relocated)
                sample += 3 * (juce::int64) rate + 11;
            const auto exact = (double) sample * bps;
            host.position = hostPosition (sample, given (exact), true, c.tempo);
            t.update (&host, c.block);

            // A new record expects sample 0, so the first block is a jump exactly when the case
            // starts elsewhere.
            EXPECT_EQ (t.jumped, k == 0 ? c.firstSample != 0 : relocated) << "block " << k;
            // At a start or a jump there is no run of blocks to judge by, so the host's rounded
            // beats are taken unchanged. Later blocks may correct them but must not begin before
            // the previous one ended.
            if (t.jumped || k == 0)
                EXPECT_EQ (t.positionAt (0), given (exact)) << "block " << k;
            else
                EXPECT_GE (t.positionAt (0), previousEnd - 1.0e-12) << "block " << k;
            const auto error = std::abs (t.positionAt (0) - exact) / tick;
            EXPECT_LE (error, c.worst + 1.0e-6) << "block " << k;
            // Blocks 100 to 149 and 250 to 299 are the last fifty of each run, before and after
            // the relocation.
            if (k % 150 >= 100)
                EXPECT_LE (error, c.settled + 1.0e-6) << "block " << k;
            if (c.rounding == Rounding::none)
                EXPECT_EQ (t.positionAt (0), exact) << "exact beats are played to the last bit, block " << k;
            // A correction must not be made inside a block in a way that lets time stand still or
            // fall.
            for (int i = 1; i < c.block; ++i)
                ASSERT_GT (t.positionAt (i), t.positionAt (i - 1)) << "block " << k << ", sample " << i;

            previousEnd = t.nextPosition;
            sample += c.block;
        }
    }
}

TEST (PlayHeadViews, ViewReportsThePositionOfItsFirstSampleAndInternalReportsTheRecord)
{
    HostPlayHead host;
    host.position = hostPosition (9600, 1.0, true, {});
    Transport t;
    t.prepare (128, 48000.0);
    t.update (&host, 128);
    // Set by hand, so that the views below have a flag to pass on whatever the update found.
    t.jumped = true;

    BlockView whole (t);
    EXPECT_EQ (whole.count, 128);
    EXPECT_TRUE (whole.jumped);

    // A jump belongs to the first sample of the block, so a part that begins at sample 32 must not
    // report it again.
    const auto part = whole.part (32, 64);
    EXPECT_FALSE (part.jumped);
    EXPECT_EQ (part.offset, 32);
    const auto position = part.playHead.getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_DOUBLE_EQ (*position->getPpqPosition(), t.positionAt (32));
    // The host's sample position of the block plus the part's offset. The tempo below is the one
    // the record runs at, as the host gave none.
    EXPECT_EQ (*position->getTimeInSamples(), 9600 + 32);
    EXPECT_DOUBLE_EQ (*position->getBpm(), 100.0);

    // A copy's play head reports the copy, not the original.
    BlockView copy = whole;
    // Only the copy is moved. A play head still tied to the view it was copied from would answer
    // for sample 0.
    copy.offset = 10;
    EXPECT_DOUBLE_EQ (*copy.playHead.getPosition()->getPpqPosition(), t.positionAt (10));

    Kesh::Audio::InternalPlayHead internal (t);
    // This play head hands out the record's info as it stands, which after an update is the
    // position at the end of the block.
    EXPECT_EQ (*internal.getPosition(), t.info);
}
