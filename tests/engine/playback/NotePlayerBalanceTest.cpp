// Long randomised runs: whatever the slot, the clock or the switching does, every note-on the
// player emits is followed by exactly one note-off of its channel and pitch before that pitch
// starts again, and nothing sounds once the transport has stopped.
#include "tests/engine/playback/NotePlayerFixture.h"

#include <cmath>
#include <random>
#include <sstream>

using namespace Kesh::Testing;
using Kesh::Sequencer::PlaybackSlot;

namespace
{
struct Balance
{
    std::array<std::array<bool, 128>, 16> sounding {};
    juce::int64 noteOns = 0;
    std::string failure;

    // strict: a note-off must end a sounding note (true when every draw sounds).
    void feed (const juce::MidiBuffer& buffer, int blockSize, bool strict, juce::int64 block)
    {
        int last = 0;
        for (const auto m : buffer)
        {
            if (! failure.empty())
                return;
            std::ostringstream where;
            where << "block " << block << " sample " << m.samplePosition << ": ";
            if (m.samplePosition < 0 || m.samplePosition >= blockSize || m.samplePosition < last)
                failure = where.str() + "event outside the block or out of order";
            last = m.samplePosition;
            if (m.numBytes != 3)
                failure = where.str() + "not a 3-byte message";
            auto& s = sounding[(size_t) (m.data[0] & 0x0F)][(size_t) m.data[1]];
            if ((m.data[0] & 0xF0) == 0x90 && m.data[2] > 0)
            {
                if (s)
                    failure = where.str() + "note-on for a sounding note " + std::to_string (m.data[1]);
                s = true;
                ++noteOns;
            }
            else if ((m.data[0] & 0xF0) == 0x80)
            {
                if (strict && ! s)
                    failure = where.str() + "note-off without a note-on " + std::to_string (m.data[1]);
                s = false;
            }
            else
                failure = where.str() + "unexpected message";
        }
    }

    bool anySounding() const
    {
        for (const auto& channel : sounding)
            for (const bool s : channel)
                if (s)
                    return true;
        return false;
    }
};

PlaybackSlot randomSlot (std::mt19937& rng, bool alwaysSound)
{
    std::uniform_real_distribution<double> start (-1.0, 9.0), length (-0.25, 3.0);
    std::uniform_int_distribution<int> count (0, 40), pitch (-2, 129), channel (0, 17), percent (0, 99);
    const double loops[] = { 0.0, 0.25, 1.0, 3.0, 4.0, 7.5 };

    auto slot = slotOf ({}, percent (rng) < 70, loops[std::uniform_int_distribution<int> (0, 5) (rng)]);
    slot.playing = percent (rng) < 90;
    const auto n = count (rng);
    for (int i = 0; i < n; ++i)
    {
        // Short notes at block scale are the interesting ones, so a third of them are tiny.
        const auto len = percent (rng) < 33 ? length (rng) * 0.002 : length (rng);
        auto e = note (start (rng), len, percent (rng) < 50 ? 60 + percent (rng) % 3 : pitch (rng));
        e.event.channel = percent (rng) < 70 ? 1 : channel (rng);
        e.event.probability = alwaysSound ? 1.0f : (float) percent (rng) / 99.0f;
        e.enabled = percent (rng) < 90;
        slot.notes.events.add (e);
    }
    // Compiled lists are sorted, but the player must not depend on it: half of them are not.
    if (percent (rng) < 50)
        std::sort (slot.notes.events.begin(), slot.notes.events.end(),
                   [] (const auto& a, const auto& b) { return a.time.start < b.time.start; });
    return slot;
}

void runBalance (unsigned seed, bool alwaysSound, int blocks)
{
    std::mt19937 rng (seed);
    std::uniform_int_distribution<int> blockSize (1, 1024), percent (0, 999);
    std::uniform_real_distribution<double> beat (0.0, 12.0);

    std::vector<PlaybackSlot> slots;
    for (int i = 0; i < 6; ++i)
        slots.push_back (randomSlot (rng, alwaysSound));

    SongClock clock;
    Kesh::Sequencer::NotePlayer player;
    player.prepare (1024, sampleRate);
    player.setRandomSeed ((juce::int64) seed);
    Balance balance;
    size_t current = 0;

    for (int b = 0; b < blocks && balance.failure.empty(); ++b)
    {
        const auto event = percent (rng);
        if (event < 15)
            clock.jumpTo (beat (rng));
        else if (event < 25)
            current = (size_t) (rng() % slots.size());
        else if (event < 30)
            clock.setPlaying (! clock.song.isPlaying());
        else if (event < 35)
            player.restartAt (clock.position() + beat (rng) - 6.0);
        else if (event < 38)
        {
            // A host loop: positions wrap inside the block.
            const auto from = beat (rng);
            clock.song.info.setIsLooping (percent (rng) < 700);
            clock.song.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { from, from + beat (rng) * 0.25 });
        }
        else if (event < 40)
            slots[(size_t) (rng() % slots.size())] = randomSlot (rng, alwaysSound);

        const auto n = blockSize (rng);
        clock.song.update (nullptr, n);
        player.render (Kesh::Audio::BlockView (clock.song), slots[current]);
        balance.feed (player.getOutput(), n, alwaysSound, b);
    }
    ASSERT_EQ (balance.failure, "") << "seed " << seed;
    EXPECT_GT (balance.noteOns, 500) << "seed " << seed;

    // Stopping ends everything within one block.
    clock.setPlaying (false);
    for (int b = 0; b < 2; ++b)
    {
        clock.song.update (nullptr, 64);
        player.render (Kesh::Audio::BlockView (clock.song), slots[current]);
        balance.feed (player.getOutput(), 64, alwaysSound, blocks + b);
    }
    ASSERT_EQ (balance.failure, "") << "seed " << seed;
    EXPECT_FALSE (balance.anySounding()) << "seed " << seed;
}
} // namespace

TEST (NotePlayerBalance, EveryNoteOnGetsExactlyOneNoteOffOverLongRandomRuns)
{
    for (const unsigned seed : { 1u, 2u, 3u, 4u, 5u })
        runBalance (seed, true, 40000);
}

TEST (NotePlayerBalance, LostProbabilityDrawsNeverLeaveANoteSoundingOrDoubleStarted)
{
    for (const unsigned seed : { 11u, 12u, 13u })
        runBalance (seed, false, 40000);
}

// The player's shortcuts (the notes near a piece from the note index, slot times worked out from a
// piece's ends instead of sample by sample, notes that go on marked in passing) play exactly what
// it plays when it walks every note and every sample: the same events at the same samples, the same
// switch points, block by block, through jumps, restarts, host loops and slot changes.
TEST (NotePlayerBalance, ShortcutsPlayExactlyWhatTheFullWalkPlays)
{
    for (const unsigned seed : { 21u, 22u, 23u })
    {
        std::mt19937 rng (seed);
        std::uniform_int_distribution<int> blockSize (1, 1024), percent (0, 999);
        std::uniform_real_distribution<double> beat (0.0, 12.0);

        // Half the slots on a sixteenth grid, so that notes start and end on the samples where
        // blocks and pieces begin and several notes of one pitch meet there.
        const auto gridSlot = [&rng, &percent] {
            auto slot = randomSlot (rng, false);
            if (percent (rng) < 500)
                for (auto& e : slot.notes.events)
                    e.time = { std::round (e.time.start * 16.0) / 16.0, std::round (e.time.length * 16.0) / 16.0 };
            return slot;
        };
        std::vector<PlaybackSlot> slots;
        std::vector<Kesh::Sequencer::NoteIndex> indexes (6);
        for (size_t i = 0; i < 6; ++i)
        {
            slots.push_back (gridSlot());
            indexes[i].build (slots[i].notes);
        }

        SongClock fastClock, fullClock;
        Kesh::Sequencer::NotePlayer fast, full;
        for (auto* player : { &fast, &full })
        {
            player->prepare (1024, sampleRate);
            player->setRandomSeed ((juce::int64) seed);
        }
        size_t current = 0;

        for (int b = 0; b < 20000; ++b)
        {
            const auto event = percent (rng);
            if (event < 15)
            {
                const auto to = beat (rng);
                fastClock.jumpTo (to);
                fullClock.jumpTo (to);
            }
            else if (event < 25)
                current = (size_t) (rng() % slots.size());
            else if (event < 30)
            {
                fastClock.setPlaying (! fastClock.song.isPlaying());
                fullClock.setPlaying (! fullClock.song.isPlaying());
            }
            else if (event < 35)
            {
                const auto at = fastClock.position() + beat (rng) - 6.0;
                fast.restartAt (at);
                full.restartAt (at);
            }
            else if (event < 38)
            {
                const auto from = beat (rng);
                const auto looping = percent (rng) < 700;
                const juce::AudioPlayHead::LoopPoints loop { from, from + beat (rng) * 0.25 };
                for (auto* clock : { &fastClock, &fullClock })
                {
                    clock->song.info.setIsLooping (looping);
                    clock->song.info.setLoopPoints (loop);
                }
            }
            else if (event < 40)
            {
                const auto k = (size_t) (rng() % slots.size());
                slots[k] = gridSlot();
                indexes[k].build (slots[k].notes);
            }

            const auto n = blockSize (rng);
            fastClock.song.update (nullptr, n);
            fullClock.song.update (nullptr, n);
            // Told that its table may fall, the player works out and walks every sample.
            fullClock.song.ascending = false;

            fast.render (Kesh::Audio::BlockView (fastClock.song), slots[current], &indexes[current]);
            full.render (Kesh::Audio::BlockView (fullClock.song), slots[current]);

            ASSERT_EQ (eventsOf (fast.getOutput()), eventsOf (full.getOutput())) << "seed " << seed << ", block " << b;
            ASSERT_EQ (fast.getSwitchPoints().size(), full.getSwitchPoints().size()) << "seed " << seed << ", block " << b;
        }
    }
}

// The case the shortcuts must get right: a long note whose pitch a later, shorter note took over
// plays on when that note ends, even where the end falls on the first sample of a block and the
// short note comes first in the list.
TEST (NotePlayerBalance, ANoteWhosePitchWasTakenOverSoundsAgainWhenTheOtherEndsAtABlockStart)
{
    for (const bool withIndex : { false, true })
    {
        PlayerRun run;
        const auto slot = slotOf ({ note (1.0, 1.0, 60), note (0.0, 4.0, 60) });
        Kesh::Sequencer::NoteIndex index;
        index.build (slot.notes);
        std::vector<Event> events;
        while (run.clock.blockStart < sampleAt (5.0))
        {
            run.clock.song.update (nullptr, 4096);
            run.player.render (Kesh::Audio::BlockView (run.clock.song), slot, withIndex ? &index : nullptr);
            for (auto e : eventsOf (run.player.getOutput()))
            {
                e.position += (int) run.clock.blockStart;
                events.push_back (e);
            }
            run.clock.blockStart += 4096;
        }
        EXPECT_EQ (events, (std::vector<Event> { on (0, 60, 102), off (sampleAt (1.0), 60), on (sampleAt (1.0), 60, 102),
                                                 off (sampleAt (2.0), 60), on (sampleAt (2.0), 60, 102), off (sampleAt (4.0), 60) }))
            << (withIndex ? "with" : "without") << " the index";
    }
}
