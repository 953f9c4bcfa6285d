// Pattern rendering against the held chord, slot switching and the chord-note mapping, through the
// whole block process (plug-in edition: MIDI only).
#include "tests/engine/product/processor/ProcessorHarness.h"

namespace Kesh::Testing
{
namespace
{
constexpr int velocity = 102; // 0.8 of a pulse's default velocity, as a byte

std::vector<Event> chord (juce::int64 position, std::initializer_list<int> notes)
{
    std::vector<Event> events;
    for (auto n : notes)
        events.push_back (on ((int) position, n));
    return events;
}
} // namespace

TEST (ArpEnginePattern, PulsePlaysItsChordNoteAndTheRowsNoteOffEndsWhatItStarted)
{
    ProcessorHarness harness;
    harness.setPattern (0, { { 1.0, 0.5, 64 }, { 1.5, 0.25, 64 }, { 2.0, 0.5, 66 } });

    // {60, 64, 67} held from the start; the chord changes to {62, 65} at beat 1.25, while row 64's
    // first note sounds.
    auto input = chord (0, { 60, 64, 67 });
    for (auto n : { 60, 64, 67 })
        input.push_back (off ((int) at (1.25), n));
    for (auto n : { 62, 65 })
        input.push_back (on ((int) at (1.25), n));

    const auto out = notesOf (harness.runUntil (at (3.0), input));
    const std::vector<Event> expected {
        on ((int) at (1.0), 60, velocity),
        off ((int) at (1.5), 60, 0), // what the row started, not the new chord's note
        on ((int) at (1.5), 62, velocity),
        off ((int) at (1.75), 62, 0),
        // Row 66 of a two-note chord is the lower note an octave up.
        on ((int) at (2.0), 74, velocity),
        off ((int) at (2.5), 74, 0),
    };
    EXPECT_EQ (out, expected);

    harness.runUntil (at (3.0) + 64, { off ((int) harness.now, 62), off ((int) harness.now, 65) });
    expectBalanced (harness.all);
}

TEST (ArpEnginePattern, SecondPulseOnASoundingChordNoteEndsItThenRestartsIt)
{
    ProcessorHarness harness;
    // A range narrower than an octave: every row plays 72.
    harness.state().octaveRange.range.store ({ 6, 6 });
    harness.setPattern (0, { { 0.5, 1.0, 64 }, { 1.0, 0.25, 65 } });

    const auto out = notesOf (harness.runUntil (at (2.0), chord (0, { 60, 64 })));
    const std::vector<Event> expected {
        on ((int) at (0.5), 72, velocity),
        off ((int) at (1.0), 72, velocity),
        on ((int) at (1.0), 72, velocity),
        // Row 64's own end finds nothing of it sounding any more.
        off ((int) at (1.25), 72, 0),
    };
    EXPECT_EQ (out, expected);
    harness.runUntil (harness.now + 64, { off ((int) harness.now, 60), off ((int) harness.now, 64) });
    expectBalanced (harness.all);
}

TEST (ArpEnginePattern, RowWithoutChordNoteIsSilent)
{
    ProcessorHarness harness;
    harness.setPattern (0, { { 0.0, 0.5, 64 }, { 1.0, 0.5, 66 } });
    EXPECT_TRUE (notesOf (harness.runUntil (at (2.0))).empty()) << "no key held";
}

TEST (ArpEnginePattern, ProbabilityZeroNeverSoundsOneAlwaysDoes)
{
    ProcessorHarness harness;
    std::vector<Pulse> pulses;
    for (int i = 0; i < 16; ++i)
        pulses.push_back ({ i * 0.25, 0.125, i % 2 == 0 ? 64 : 65, 0.8f, i % 2 == 0 ? 1.0f : 0.0f });
    harness.setPattern (0, pulses);

    const auto out = notesOf (harness.runUntil (at (8.0), chord (0, { 60, 72 })));
    int ons = 0;
    for (const auto& e : out)
        if (Midi::isNoteOn (e.bytes.data(), 3))
        {
            ++ons;
            EXPECT_EQ (e.bytes[1], 60) << "row 65 (note 72) has probability 0";
        }
    EXPECT_EQ (ons, 16) << "two passes of eight certain pulses";
}

TEST (ArpEnginePattern, SwingMovesTheOffBeatPulseToItsCompiledTime)
{
    ProcessorHarness harness;
    ProcessorHarness::set (*harness.state().livePatterns.live.transport.swing.parameter, 50.0f);
    harness.pumpBetweenBlocks = true;
    // The swing listener recompiles the slots on the next tick.
    harness.setPattern (0, { { 0.0, 0.25, 64 }, { 0.5, 0.25, 64 } });
    pumpMessages (30);

    const auto& slot = harness.state().livePatterns.live.slots.slots[0];
    ASSERT_EQ (slot.notes.events.size(), 2u);
    const auto swungStart = slot.notes.events[1].time.start;
    ASSERT_GT (swungStart, 0.5) << "positive swing delays the off-beat";

    const auto out = notesOf (harness.runUntil (at (1.0), chord (0, { 60 })));
    ASSERT_EQ (out.size(), 4u);
    EXPECT_EQ (out[0], on (0, 60, velocity));
    // The sample whose position first reaches the swung time.
    EXPECT_EQ (out[2], on ((int) std::ceil (swungStart * samplesPerBeat), 60, velocity));
}

TEST (ArpEnginePattern, SwitchWhilePlayingWaitsForTheQuantisedBoundaryAndStartsTheSlotThere)
{
    ProcessorHarness harness;
    harness.setPattern (0, { { 0.0, 4.0, 64 } }); // one note that lasts the whole bar
    harness.setPattern (3, { { 0.0, 0.25, 65 }, { 0.5, 0.25, 64 } });
    ProcessorHarness::set (*harness.params().quantize.parameter, 2); // "1/4": one beat

    auto input = chord (0, { 60, 64 });
    input.push_back (on ((int) at (10.3), 29)); // slot 3's mapping note
    harness.runUntil (at (10.3) + 64, input);

    EXPECT_EQ (harness.liveSlots().queued.load(), 3);
    EXPECT_EQ (harness.liveSlots().current.load(), 0);

    const auto out = notesOf (harness.runUntil (at (12.0)));
    EXPECT_EQ (harness.liveSlots().queued.load(), -1);
    EXPECT_EQ (harness.liveSlots().current.load(), 3);

    // At 11.0 exactly the old slot's note ends and the new slot starts from its beginning.
    const std::vector<Event> expected {
        off ((int) at (11.0), 60, 0),
        on ((int) at (11.0), 64, velocity),
        off ((int) at (11.25), 64, 0),
        on ((int) at (11.5), 60, velocity),
        off ((int) at (11.75), 60, 0),
    };
    EXPECT_EQ (out, expected);
    for (const auto& e : harness.all)
        EXPECT_NE (e.bytes[1], 29) << "a mapping note never reaches the output";
}

TEST (ArpEnginePattern, StoppedTransportSwitchesAtOnceModuloTheSlotCount)
{
    ProcessorHarness harness;
    ScriptedPlayHead host;
    harness.processor->setPlayHead (&host);
    harness.state().midiPlayer.active.store (true); // the host's stopped transport then rules
    host.position = hostPosition (0, harnessTempo, false);

    harness.runUntil (64, { on (10, 29) });
    EXPECT_EQ (harness.liveSlots().current.load(), 3);
    EXPECT_EQ (harness.liveSlots().queued.load(), -1);
    EXPECT_TRUE (harness.state().livePatterns.live.transport.playing.load() == false);

    harness.state().requestedSlot.store (11);
    harness.runUntil (128);
    EXPECT_EQ (harness.liveSlots().current.load(), 3) << "11 modulo 8";
    EXPECT_EQ (harness.state().requestedSlot.load(), -1);
}

TEST (ArpEnginePattern, AJumpCancelsThePendingSwitchButARequestInTheJumpsStretchStillCounts)
{
    ProcessorHarness harness;
    ScriptedPlayHead host;
    harness.processor->setPlayHead (&host);
    harness.beforeBlock = [&host] (juce::int64 sample, int) { host.position = hostPosition (sample, harnessTempo); };

    harness.runUntil (at (2.3), { on ((int) at (2.2), 28) }); // slot 2 requested while playing
    ASSERT_EQ (harness.liveSlots().queued.load(), 2);

    // The host jumps back to beat 0.2: the pending switch is gone, the current slot stays.
    harness.beforeBlock = [&host, jumpedFrom = harness.now] (juce::int64 sample, int) {
        host.position = hostPosition (sample - jumpedFrom + at (0.2), harnessTempo);
    };
    harness.runUntil (harness.now + 64);
    EXPECT_EQ (harness.liveSlots().queued.load(), -1);
    EXPECT_EQ (harness.liveSlots().current.load(), 0);
    harness.runUntil (harness.now + at (1.0));
    EXPECT_EQ (harness.liveSlots().current.load(), 0) << "no switch at the next boundary";

    // A request arriving in the very block of a jump is taken after the cancellation.
    harness.beforeBlock = [&host, jumpedFrom = harness.now] (juce::int64 sample, int) {
        host.position = hostPosition (sample - jumpedFrom + at (8.5), harnessTempo);
    };
    harness.runUntil (harness.now + 64, { on ((int) harness.now, 31) }); // slot 4
    EXPECT_EQ (harness.liveSlots().queued.load(), 4);
    harness.runUntil (harness.now + at (0.6));
    EXPECT_EQ (harness.liveSlots().current.load(), 4);
}

TEST (ArpEnginePattern, BackwardsJumpSilencesSoundingNotes)
{
    ProcessorHarness harness;
    ScriptedPlayHead host;
    harness.processor->setPlayHead (&host);
    harness.setPattern (0, { { 0.0, 3.0, 64 } });
    harness.beforeBlock = [&host] (juce::int64 sample, int) { host.position = hostPosition (sample, harnessTempo); };
    harness.runUntil (at (1.0), chord (0, { 60 }));

    const auto jumpBlock = harness.now;
    harness.beforeBlock = [&host, jumpBlock] (juce::int64 sample, int) {
        host.position = hostPosition (sample - jumpBlock + at (0.5), harnessTempo);
    };
    const auto out = notesOf (harness.runUntil (jumpBlock + 64));
    ASSERT_FALSE (out.empty());
    EXPECT_EQ (out.front(), off ((int) jumpBlock, 60, 0)) << "the sounding note ends at the jump";
    harness.runUntil (harness.now + at (3.0), { off ((int) harness.now, 60) });
    expectBalanced (harness.all);
}

TEST (ArpEnginePattern, DisabledLiveSwitchingPlaysNothingButPassesTheInputsControllersOnce)
{
    ProcessorHarness harness;
    harness.setPattern (0, { { 0.0, 0.5, 64 } });
    harness.liveSlots().enable.store (false);

    const auto out = harness.runUntil (at (1.0), { on (0, 60), cc (100, 1, 42) });
    EXPECT_TRUE (notesOf (out).empty());
    const std::vector<Event> expected { cc (100, 1, 42) };
    EXPECT_EQ (out, expected);
}

TEST (ArpEnginePattern, RetriggerRestartsTheCurrentSlotAtTheNextBoundary)
{
    ProcessorHarness harness;
    harness.setPattern (0, { { 0.0, 0.25, 64 }, { 2.0, 0.25, 64 } });
    ProcessorHarness::set (*harness.params().retrigger.parameter, 1.0f);
    ProcessorHarness::set (*harness.params().quantize.parameter, 2); // one beat

    // A key at beat 1.5 restarts the pattern at beat 2.0: its first pulse plays there, its second
    // (slot time 2) at beat 4.0, not at beat 2.0 of the old pass.
    const auto out = notesOf (harness.runUntil (at (4.5), { on ((int) at (1.5), 60) }));
    const std::vector<Event> expected {
        on ((int) at (2.0), 60, velocity),
        off ((int) at (2.25), 60, 0),
        on ((int) at (4.0), 60, velocity),
        off ((int) at (4.25), 60, 0),
    };
    EXPECT_EQ (out, expected);
}
} // namespace Kesh::Testing
