// The audio-side calls of the playback primitives and MIDI filters, run over thousands of blocks
// of dense MIDI with jumps, loops, stops and mapping changes, never touch the heap.
#include "engine/midi/MidiUtilities.h"
#include "engine/midi/NoteModifierProcessor.h"
#include "engine/midi/NoteOnTracker.h"
#include "engine/midi/SustainPedal.h"
#include "tests/engine/playback/NotePlayerFixture.h"
#include "tests/support/AllocationCounter.h"

#include <random>

using namespace Kesh::Testing;
namespace Midi = Kesh::Midi;

namespace
{
// Returns whatever position the test last stored, so the host's clock can be moved by hand from
// block to block.
struct HostPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};

// Eight held rows, 32 pulses per bar over a looping 4-beat slot, each with a play head.
Kesh::Sequencer::PlaybackSlot densePattern()
{
    auto slot = slotOf ({}, true, 4.0);
    for (int pulse = 0; pulse < 32; ++pulse)
        for (int row = 0; row < 8; ++row)
        {
            // Pulses are 1/8 beat apart and notes last 1/12 beat, so a note ends before the next
            // one on its key begins. Pulse 31 starts at 3.875 and ends at about 3.958, still
            // inside the 4-beat loop. In total the slot holds 32 x 8 = 256 notes.
            auto n = note (pulse / 8.0, 1.0 / 12.0, 60 + row, 0.7f, 0.8f);
            n.event.velocityMin = -0.2f;
            n.event.velocityMax = 0.2f;
            slot.notes.events.add (n);
        }
    for (int beat = 0; beat < 4; ++beat)
        slot.notes.playHeads.push_back ({ (double) beat, 1.0, std::make_shared<Kesh::Sequencer::PlayHead>(), true });
    return slot;
}
} // namespace

TEST (AudioThreadAllocation, PlaybackAndMidiFiltersNeverAllocateOverThousandsOfDenseBlocks)
{
    KESH_REQUIRE_ALLOCATION_HOOK();

    // Everything below is built before counting, as the processor builds it at construction.
    const auto pattern = densePattern();
    auto patternData = std::make_shared<Kesh::Sequencer::PatternData>();
    auto meta = slotOf ({}, true, 1.0);
    // The marker shares the pattern data with the test, which can then clear its done flag between
    // blocks.
    meta.notes.markers.push_back ({ 0.0, 1.0, patternData, true });

    SongClock clock (1024);
    HostPlayHead host;
    Kesh::Audio::Transport hostRecord;
    hostRecord.prepare (1024, sampleRate);
    Kesh::Sequencer::NotePlayer player, metaPlayer;
    player.prepare (1024, sampleRate);
    metaPlayer.prepare (1024, sampleRate);

    auto input = Midi::makeBuffer();
    auto scratch = Midi::makeBuffer();
    auto noteOffs = Midi::makeBuffer();
    Midi::NoteOnTracker liveTracker, playerTracker;
    Midi::SustainPedal::SimpleProcessor sustain;
    Midi::Mapper::TransposeProcessor transpose;
    Midi::Mapper::NoteLimitProcessor limit;
    limit.low = 36;
    limit.high = 96;
    Midi::HeldNotes held;
    held.reserve (127);
    std::vector<int> chord;
    // Room for all 128 MIDI note numbers, so collecting distinct notes never has to grow the
    // vector.
    chord.reserve (128);

    // The fixed seed repeats the same run each time, so a failing block can be reproduced.
    std::mt19937 rng (7);
    std::uniform_int_distribution<int> percent (0, 99), key (48, 72), position (0, 63), value (0, 127);

    juce::int64 eventsIn = 0, eventsOut = 0;
    {
        // Starts after all the setup, and its scope closes around the loop and the two checks, so
        // only the blocks are measured.
        AllocationCounter counter;

        for (int block = 0; block < 20000; ++block)
        {
            const int n = 64;
            // One draw from 0 to 99 picks at most one disturbance per block: 2% jumps, 1% starts
            // or stops, 2% transpose changes, 1% restarts and 2% cleared done flags. Over 20000
            // blocks even the 1% cases come up about 200 times.
            const auto chance = percent (rng);
            if (chance < 2)
                clock.jumpTo ((double) (rng() % 64) / 4.0);
            else if (chance < 3)
                clock.setPlaying (! clock.song.isPlaying());
            else if (chance < 5)
            {
                // The remainder runs from 0 to 24, so the transposition covers -12 to 12
                // semitones.
                transpose.amount = percent (rng) % 25 - 12;
                transpose.mappingChanged = true;
            }
            else if (chance < 6)
                player.restartAt (clock.position());
            else if (chance < 8)
                patternData->done = false;

            // Dense input: up to 40 events a block on all channels, with pedal and all-notes-off.
            input.clear();
            const auto count = percent (rng) % 40;
            for (int i = 0; i < count; ++i)
            {
                const auto channel = 1 + (int) (rng() % 16);
                // Splits into 45% note-ons, 40% note-offs, 8% pedal changes, 2% all-notes-off and
                // 5% pitch wheel. With more note-ons than note-offs, notes tend to pile up and
                // keep the trackers busy.
                const auto kind = percent (rng);
                const auto at = position (rng);
                // The velocity stays within 1 to 127, since MIDI treats a note-on with velocity 0
                // as a note-off.
                if (kind < 45)
                    input.addEvent (juce::MidiMessage::noteOn (channel, key (rng), (juce::uint8) (1 + value (rng) % 127)), at);
                else if (kind < 85)
                    input.addEvent (juce::MidiMessage::noteOff (channel, key (rng)), at);
                else if (kind < 93)
                    input.addEvent (juce::MidiMessage::controllerEvent (channel, 64, value (rng)), at);
                else if (kind < 95)
                    input.addEvent (juce::MidiMessage::controllerEvent (channel, 123, 0), at);
                else
                    input.addEvent (juce::MidiMessage::pitchWheel (channel, value (rng) * 64), at);
            }
            eventsIn += count;

            // The host side of the clock.
            host.position.setIsPlaying (true);
            // The tempo has to match the factor 120 in the beat position below, which converts
            // samples to beats.
            host.position.setBpm (120.0);
            host.position.setTimeInSamples ((juce::int64) block * n);
            host.position.setPpqPosition (block * n * 120.0 / (60.0 * sampleRate));
            // Looping switches every 250 blocks, so the host view is built both with and without
            // an active loop.
            host.position.setIsLooping (block % 500 < 250);
            host.position.setLoopPoints (juce::AudioPlayHead::LoopPoints { 8.0, 16.0 });
            hostRecord.update (&host, n);
            const Kesh::Audio::BlockView hostView (hostRecord);
            (void) hostView.playHead.getPosition();

            clock.song.update (nullptr, n);
            const Kesh::Audio::BlockView view (clock.song);

            Midi::forceChannelOne (scratch, input);
            // The two trackers' flags change with different periods, 1000 and 700 blocks, so the
            // run meets them in varying combinations.
            playerTracker.process (input, block % 1000 < 500, true);
            liveTracker.process (input, block % 700 < 600, false);
            sustain.process (input);
            transpose.process (input);
            limit.process (input);
            // Comes after the filters, so the held notes reflect transposed and limited keys, not
            // the raw input.
            Midi::updateHeldNotes (held, input);
            for (const auto& h : held)
                Kesh::addUnique (chord, h.note);
            if (held.empty())
                chord.clear();
            for (const auto m : input)
                if (Midi::isNoteOn (m.data, m.numBytes))
                    Midi::addNoteOffFor ({ m.getMessage(), m.samplePosition }, noteOffs);
            // Clearing keeps the buffer's storage, so the next block can fill it again without
            // allocating.
            noteOffs.clear();
            eventsOut += input.getNumEvents();

            // The 64-sample block is rendered as two halves of 32, which covers rendering from an
            // offset inside a block.
            metaPlayer.render (view.part (0, 32), meta);
            metaPlayer.render (view.part (32, 32), meta);
            player.render (view, pattern);
            eventsOut += player.getOutput().getNumEvents();
        }

        EXPECT_EQ (counter.getAllocations(), 0);
        EXPECT_EQ (counter.getDeallocations(), 0);
    }
    // The run really was dense.
    EXPECT_GT (eventsIn, 300000);
    // The input count averages 17.5 events a block, about 350000 over the run, so these limits
    // leave some margin while still catching a run that did almost nothing.
    EXPECT_GT (eventsOut, 300000);
}

TEST (AudioThreadAllocation, CounterSeesAMidiBufferOutgrowingItsReservedRoom)
{
    // JUCE grows a MidiBuffer with realloc, not operator new: the hook must see that too.
    KESH_REQUIRE_ALLOCATION_HOOK();
    auto buffer = Midi::makeBuffer();
    AllocationCounter counter;
    for (int i = 0; i < 400; ++i) // 400 x 9 bytes: past the room JUCE rounds 1504 bytes up to
        buffer.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), i);
    EXPECT_GT (counter.getAllocations(), 0);

    // A second counter leaves out the growth above. The 100 events need 900 bytes and fit the room
    // already gained, provided that clear does not give it back.
    AllocationCounter quiet;
    buffer.clear();
    for (int i = 0; i < 100; ++i)
        buffer.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), i);
    EXPECT_EQ (quiet.getAllocations(), 0);
}
