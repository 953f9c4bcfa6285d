// When a mapping note's pattern switch happens: at once while the transport is stopped, otherwise
// at the first quantisation boundary at or after the pad (counted from song position 0), for every
// "Quantize" choice, on the host's clock and on the engine's own (plug-in edition, MIDI only).
#include "tests/engine/product/processor/ProcessorHarness.h"

#include <cmath>
#include <string>

namespace Kesh::Testing
{
namespace
{
constexpr int padOfSlot3 = 29;
constexpr int velocity = 102; // 0.8 of a pulse's default velocity, as a byte

enum class Clock
{
    host,   // a host play head giving its position in every block
    engine, // the engine's own clock
};

const char* nameOf (Clock clock)
{
    return clock == Clock::host ? "host clock" : "engine clock";
}

// The pad's sample and the sample where slot 3 must start while the transport runs.
struct SwitchCase
{
    int quantize; // "Quantize" choice index: "4/4" (4 beats) .. "1/32" (1/8 beat)
    juce::int64 pad;
    juce::int64 expected;
};

juce::int64 justBefore (double beats) { return at (beats) - 1; }
juce::int64 justAfter (double beats) { return at (beats + 0.01); } // well past the boundary's slack

const SwitchCase switchCases[] {
    // "4/4": boundaries every 4 beats.
    { 0, at (4.3), at (8.0) },
    { 0, justBefore (8.0), at (8.0) },
    { 0, at (4.0), at (4.0) }, // on a boundary: that boundary
    { 0, justAfter (4.0), at (8.0) },
    // "2/4"
    { 1, at (4.3), at (6.0) },
    { 1, justBefore (6.0), at (6.0) },
    { 1, at (4.0), at (4.0) },
    { 1, justAfter (4.0), at (6.0) },
    // "1/4": one beat
    { 2, at (4.3), at (5.0) },
    { 2, justBefore (5.0), at (5.0) },
    { 2, at (5.0), at (5.0) },
    { 2, justAfter (5.0), at (6.0) },
    // "1/8": half a beat
    { 3, at (4.3), at (4.5) },
    { 3, at (4.6), at (5.0) },
    { 3, justBefore (4.5), at (4.5) },
    { 3, at (4.5), at (4.5) },
    { 3, justAfter (4.5), at (5.0) },
    // A pad a hair (under a thousandth of a beat) after a boundary still catches it: the slot
    // restarts at the boundary and its first pulse, under way, starts at the pad.
    { 3, at (4.5) + 16, at (4.5) + 16 },
    // "1/16"
    { 4, at (4.3), at (4.5) },
    { 4, justBefore (4.25), at (4.25) },
    { 4, at (4.25), at (4.25) },
    { 4, justAfter (4.25), at (4.5) },
    // "1/32"
    { 5, at (4.3), at (4.375) },
    { 5, justBefore (4.375), at (4.375) },
    { 5, at (4.125), at (4.125) },
    { 5, justAfter (4.125), at (4.25) },
};

// A harness whose slot 0 is silent and whose slot 3 plays a short pulse at slot time 0, with key
// 60 held from the start, on the given clock, running or stopped.
struct SwitchRig
{
    SwitchRig (Clock clock, bool running, int blockSize = 64) : harness (ProcessorHarness::Edition::plugin, blockSize)
    {
        harness.setPattern (3, { { 0.0, 1.0 / 64.0, 64 } });

        if (clock == Clock::host)
        {
            harness.processor->setPlayHead (&host);
            // A stopped host rules the engine only while the MIDI-file player is active.
            harness.state().midiPlayer.active.store (! running);
            harness.beforeBlock = [this, running] (juce::int64 sample, int) {
                host.position = hostPosition (sample, harnessTempo, running);
            };
        }
        else if (! running)
        {
            // The engine's own clock, stopped: tempo sync off, and a stopped host that does not
            // force the engine to run (the player is active).
            ProcessorHarness::set (*harness.params().tempoSync.parameter, 0.0f);
            ProcessorHarness::set (*harness.params().bpm.parameter, harnessTempo);
            harness.processor->setPlayHead (&host);
            harness.state().midiPlayer.active.store (true);
            harness.state().livePatterns.live.transport.playing.store (false);
            harness.beforeBlock = [this] (juce::int64 sample, int) { host.position = hostPosition (sample, harnessTempo, false); };
        }
    }

    ProcessorHarness harness;
    ScriptedPlayHead host;
};
} // namespace

TEST (ArpEngineSlotSwitch, RunningTransportSwitchesAtTheFirstQuantisationBoundaryFromThePad)
{
    for (const auto clock : { Clock::host, Clock::engine })
        for (const auto& c : switchCases)
        {
            SCOPED_TRACE (std::string (nameOf (clock)) + ", quantize " + std::to_string (c.quantize) + ", pad at "
                          + std::to_string (c.pad) + ", expected " + std::to_string (c.expected));
            SwitchRig rig (clock, true);
            auto& harness = rig.harness;
            ProcessorHarness::set (*harness.params().quantize.parameter, (float) c.quantize);
            auto& live = harness.liveSlots();

            auto out = harness.runUntil (c.pad, { on (0, 60) });
            ASSERT_TRUE (harness.state().livePatterns.live.transport.playing.load());
            EXPECT_EQ (live.queued.load(), -1);
            EXPECT_EQ (live.current.load(), 0);

            const std::vector<Event> pad { on ((int) c.pad, padOfSlot3) };
            if (c.expected > c.pad)
            {
                const auto rest = harness.runUntil (c.expected, pad);
                out.insert (out.end(), rest.begin(), rest.end());
                EXPECT_EQ (live.queued.load(), 3) << "waits for the boundary";
                EXPECT_EQ (live.current.load(), 0);
            }
            EXPECT_TRUE (notesOf (out).empty()) << "slot 0 is silent and slot 3 has not started";

            const auto atSwitch = notesOf (harness.runUntil (c.expected + 64, c.expected > c.pad ? std::vector<Event> {} : pad));
            EXPECT_EQ (live.current.load(), 3);
            EXPECT_EQ (live.queued.load(), -1);
            ASSERT_FALSE (atSwitch.empty());
            EXPECT_EQ (atSwitch.front(), on ((int) c.expected, 60, velocity)) << "slot 3 starts from its beginning";
        }
}

TEST (ArpEngineSlotSwitch, StoppedTransportSwitchesAtThePadWhateverTheQuantisation)
{
    for (const auto clock : { Clock::host, Clock::engine })
        for (const auto& c : switchCases)
        {
            SCOPED_TRACE (std::string (nameOf (clock)) + ", quantize " + std::to_string (c.quantize) + ", pad at "
                          + std::to_string (c.pad));
            SwitchRig rig (clock, false);
            auto& harness = rig.harness;
            ProcessorHarness::set (*harness.params().quantize.parameter, (float) c.quantize);
            auto& live = harness.liveSlots();

            // Blocks cut at the pad: what happened before it and what happened with it.
            harness.runUntil (c.pad, { on (0, 60) });
            ASSERT_FALSE (harness.state().livePatterns.live.transport.playing.load());
            EXPECT_EQ (live.current.load(), 0);

            const auto out = harness.runUntil (c.pad + 1, { on ((int) c.pad, padOfSlot3) });
            EXPECT_EQ (live.current.load(), 3);
            EXPECT_EQ (live.queued.load(), -1);
            EXPECT_TRUE (notesOf (out).empty()) << "a stopped transport plays nothing";
        }
}

namespace
{
// Song positions half a sample off the harness grid (and 4 beats in), so that every boundary lies
// between two samples and falls inside a block wherever the blocks are cut. Boundary 4.5 is
// first reached at sample 15384 (offset 1048 of the 2048-sample block from 14336), boundary 5.0
// at sample 31768.
constexpr double songOffset = 4.0 * samplesPerBeat + 1000.5; // samples
constexpr juce::int64 boundary45 = 15384;
constexpr juce::int64 boundary50 = 31768;

double songBeat (juce::int64 sample) { return ((double) sample + songOffset) / samplesPerBeat; }

// Slot 0 plays row 64 (note 60) every eighth of a beat, slot 3 row 65 (note 67): who plays when
// shows where the switch happened. "Quantize" "1/8": half a beat.
std::vector<Event> renderPadSession (Clock clock, int blockSize, juce::int64 pad, juce::int64 end)
{
    ProcessorHarness harness (ProcessorHarness::Edition::plugin, blockSize);
    std::vector<Pulse> eighths, other;
    for (int k = 0; k < 32; ++k)
    {
        eighths.push_back ({ k * 0.125, 0.0625, 64 });
        other.push_back ({ k * 0.125, 0.0625, 65 });
    }
    harness.setPattern (0, eighths);
    harness.setPattern (3, other);
    ProcessorHarness::set (*harness.params().quantize.parameter, 3);

    ScriptedPlayHead host;
    if (clock == Clock::host)
    {
        harness.processor->setPlayHead (&host);
        harness.beforeBlock = [&host] (juce::int64 sample, int) {
            host.position = hostPosition (sample, harnessTempo);
            host.position->setPpqPosition (songBeat (sample));
        };
    }
    else
    {
        harness.state().livePatterns.live.transport.ppqPosition.store (songBeat (0));
    }

    harness.runUntil (end, { on (0, 60), on (0, 67), on ((int) pad, padOfSlot3) });
    return notesOf (harness.all);
}

juce::int64 firstOnOf (const std::vector<Event>& notes, int note)
{
    for (const auto& e : notes)
        if (Midi::isNoteOn (e.bytes.data(), 3) && e.bytes[1] == note)
            return e.position;
    return -1;
}

juce::int64 lastOnOf (const std::vector<Event>& notes, int note)
{
    juce::int64 result = -1;
    for (const auto& e : notes)
        if (Midi::isNoteOn (e.bytes.data(), 3) && e.bytes[1] == note)
            result = e.position;
    return result;
}
} // namespace

TEST (ArpEngineSlotSwitch, PadTakesEffectFromItsOwnSampleWhereverTheBlocksAreCut)
{
    ASSERT_DOUBLE_EQ (songBeat (boundary45 - 1) < 4.5 && songBeat (boundary45) > 4.5 ? 1.0 : 0.0, 1.0);
    ASSERT_DOUBLE_EQ (songBeat (boundary50 - 1) < 5.0 && songBeat (boundary50) > 5.0 ? 1.0 : 0.0, 1.0);

    struct PadCase
    {
        const char* name;
        juce::int64 pad;
        juce::int64 expected;
    };
    // Both pads lie in the same 2048-sample block as boundary 4.5.
    const PadCase padCases[] {
        { "just before the boundary", boundary45 - 300, boundary45 },
        { "just after the boundary", boundary45 + 300, boundary50 },
    };

    for (const auto clock : { Clock::host, Clock::engine })
        for (const auto& c : padCases)
        {
            std::vector<Event> reference;
            for (const auto blockSize : { 1, 64, 2048 })
            {
                SCOPED_TRACE (std::string (nameOf (clock)) + ", pad " + c.name + ", block size " + std::to_string (blockSize));
                const auto notes = renderPadSession (clock, blockSize, c.pad, boundary50 + 8192);
                expectBalanced (notes);
                EXPECT_EQ (firstOnOf (notes, 67), c.expected) << "slot 3 starts at the first boundary after the pad";
                EXPECT_LT (lastOnOf (notes, 60), c.expected) << "slot 0 plays until then";
                EXPECT_GE (lastOnOf (notes, 60), c.expected - 4096) << "slot 0 plays its last eighth before";
                if (reference.empty())
                    reference = notes;
                else
                    EXPECT_EQ (notes, reference) << "the same notes at the same samples";
            }
        }
}

TEST (ArpEngineSlotSwitch, BoundariesBeforeSongPositionZeroSwitchToo)
{
    // A host's count-in: song positions below zero. The boundaries are the multiples of the
    // quantisation there as well.
    struct CountInCase
    {
        int quantize;
        double songStart; // beats at sample 0
        double padBeat;
        double expectedBeat;
    };
    const CountInCase cases[] {
        { 3, -2.0, -1.7, -1.5 },
        { 3, -2.0, -0.1, 0.0 },
        { 0, -6.0, -5.0, -4.0 },
        { 2, -6.0, -5.5, -5.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("quantize " + std::to_string (c.quantize) + ", pad at beat " + std::to_string (c.padBeat));
        SwitchRig rig (Clock::host, true);
        auto& harness = rig.harness;
        ProcessorHarness::set (*harness.params().quantize.parameter, (float) c.quantize);
        // Half a sample off the grid: every boundary lies between two samples, so that the slot
        // time wraps from just below the boundary to well past it.
        const auto songStart = c.songStart - 0.5 / samplesPerBeat;
        harness.beforeBlock = [&rig, songStart] (juce::int64 sample, int) {
            rig.host.position = hostPosition (sample, harnessTempo);
            rig.host.position->setPpqPosition (songStart + (double) sample / samplesPerBeat);
        };

        const auto pad = at (c.padBeat - songStart);
        const auto expected = (juce::int64) std::ceil ((c.expectedBeat - songStart) * samplesPerBeat);
        const auto notes = notesOf (harness.runUntil (expected + 64, { on (0, 60), on ((int) pad, padOfSlot3) }));
        EXPECT_EQ (harness.liveSlots().current.load(), 3);
        ASSERT_FALSE (notes.empty());
        EXPECT_EQ (notes.front(), on ((int) expected, 60, velocity));
    }
}

TEST (ArpEngineSlotSwitch, KeysAtThePadsSampleStillSoundInEitherOrder)
{
    // The arpeggiator off: the keys themselves are the output.
    for (const auto padFirst : { false, true })
    {
        SCOPED_TRACE (padFirst ? "pad first" : "key first");
        ProcessorHarness harness (ProcessorHarness::Edition::plugin, 512);
        ProcessorHarness::set (*harness.params().arpActive.parameter, 0);
        harness.runUntil (512);

        std::vector<Event> input { on (612, 60), on (612, padOfSlot3) };
        if (padFirst)
            std::swap (input[0], input[1]);
        input.push_back (off (700, 60));
        const auto out = notesOf (harness.runUntil (1024, input));
        ASSERT_EQ (out.size(), 2u);
        EXPECT_EQ (out[0], on (612, 60));
        EXPECT_EQ (out[1].position, 700);
        EXPECT_TRUE (Midi::isNoteOff (out[1].bytes.data(), 3));
        EXPECT_EQ (harness.liveSlots().queued.load(), 3);
    }
}

TEST (ArpEngineSlotSwitch, RetriggerKeepsThePadsPendingSwitch)
{
    // Retrigger restarts the pattern that is to play: a key after a pad, or at the pad's own
    // sample in either order, does not send the switch back to the slot playing now.
    struct RetriggerCase
    {
        const char* name;
        std::vector<Event> input;
    };
    const RetriggerCase cases[] {
        { "key after the pad", { on ((int) at (4.3), padOfSlot3), on ((int) at (4.4), 60) } },
        { "key, then pad, same sample", { on ((int) at (4.3), 60), on ((int) at (4.3), padOfSlot3) } },
        { "pad, then key, same sample", { on ((int) at (4.3), padOfSlot3), on ((int) at (4.3), 60) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SwitchRig rig (Clock::engine, true);
        auto& harness = rig.harness;
        ProcessorHarness::set (*harness.params().retrigger.parameter, 1.0f);
        ProcessorHarness::set (*harness.params().quantize.parameter, 2); // one beat

        const auto notes = notesOf (harness.runUntil (at (5.0) + 64, c.input));
        EXPECT_EQ (harness.liveSlots().current.load(), 3);
        EXPECT_EQ (harness.liveSlots().queued.load(), -1);
        ASSERT_FALSE (notes.empty());
        EXPECT_EQ (notes.front(), on ((int) at (5.0), 60, velocity));
    }

    // Without a pending switch a retrigger still restarts the current slot at the boundary.
    SwitchRig rig (Clock::engine, true);
    auto& harness = rig.harness;
    ProcessorHarness::set (*harness.params().retrigger.parameter, 1.0f);
    ProcessorHarness::set (*harness.params().quantize.parameter, 2);
    harness.runUntil (at (4.3) + 64, { on ((int) at (4.3), 60) });
    EXPECT_EQ (harness.liveSlots().queued.load(), 0);
}

TEST (ArpEngineSlotSwitch, SwitchPendingWhenTheHostStopsOnABoundaryWaitsForPlayback)
{
    // The host rules the engine while stopped (the MIDI-file player is active) and halts exactly on
    // the boundary the switch waits for, then plays on from there.
    ProcessorHarness harness;
    ScriptedPlayHead host;
    harness.processor->setPlayHead (&host);
    harness.state().midiPlayer.active.store (true);
    harness.state().midiPlayer.playing.store (false);
    ProcessorHarness::set (*harness.params().quantize.parameter, 2); // one beat
    const auto boundary = at (5.0);
    constexpr juce::int64 pause = 640;
    harness.beforeBlock = [&host, boundary] (juce::int64 sample, int) {
        const auto stopped = sample >= boundary && sample < boundary + pause;
        const auto song = sample < boundary ? sample : std::max (boundary, sample - pause);
        host.position = hostPosition (song, harnessTempo, ! stopped);
    };

    harness.runUntil (boundary, { on ((int) at (4.3), padOfSlot3) });
    EXPECT_EQ (harness.liveSlots().queued.load(), 3);

    harness.runUntil (boundary + pause);
    EXPECT_EQ (harness.liveSlots().queued.load(), 3) << "still waiting while stopped";
    EXPECT_EQ (harness.liveSlots().current.load(), 0);

    harness.runUntil (boundary + pause + 64);
    EXPECT_EQ (harness.liveSlots().current.load(), 3) << "switched where playback went on";
    EXPECT_EQ (harness.liveSlots().queued.load(), -1);
}

TEST (ArpEngineSlotSwitch, PendingSwitchTakesTheFirstBoundaryAfterAHostLoopWrap)
{
    // The host loops [0.48, 2.33) beats; the wrap (sample 76349.44) and the first boundary after it
    // (0.5 beats, first reached at sample 77005) lie in one 2048-sample block.
    constexpr double loopStart = 0.48, loopEnd = 2.33;
    SwitchRig rig (Clock::host, true, 2048);
    auto& harness = rig.harness;
    ProcessorHarness::set (*harness.params().quantize.parameter, 3); // half a beat
    harness.beforeBlock = [&rig] (juce::int64 sample, int) {
        auto info = hostPosition (sample, harnessTempo);
        const auto linear = (double) sample / samplesPerBeat;
        info.setPpqPosition (linear < loopEnd ? linear : loopStart + std::fmod (linear - loopStart, loopEnd - loopStart));
        info.setIsLooping (true);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { loopStart, loopEnd });
        rig.host.position = info;
    };

    const auto notes = notesOf (harness.runUntil (at (3.0), { on (0, 60), on ((int) at (2.2), padOfSlot3) }));
    EXPECT_EQ (harness.liveSlots().current.load(), 3);
    ASSERT_FALSE (notes.empty());
    EXPECT_EQ (notes.front(), on (77005, 60, velocity));
}
} // namespace Kesh::Testing
