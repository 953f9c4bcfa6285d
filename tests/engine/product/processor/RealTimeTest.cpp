// The block process after preparation: no heap allocation over thousands of blocks of dense MIDI,
// pattern switches, learn, sustain, jumps, odd host positions and edits (plug-in edition, MIDI
// only).
#include "tests/engine/product/processor/ProcessorHarness.h"
#include "tests/support/AllocationCounter.h"

#include <limits>

namespace Kesh::Testing
{
namespace
{
struct Session
{
    juce::int64 allocations = 0; // counted inside processBlock only
    int noteOns = 0;
    int slotChanges = 0;
};

enum class Clock
{
    engine,  // no host
    host,    // a host giving its position in beats now and then
    oddHost, // a host leaving out or garbling its fields
};

const char* nameOf (Clock clock)
{
    return clock == Clock::engine ? "engine clock" : clock == Clock::host ? "host clock" : "odd host";
}

// A host's position with fields left out or garbled, as hosts without beats, without a tempo or
// stalling give them.
juce::AudioPlayHead::PositionInfo oddPosition (juce::Random& random, juce::int64 song)
{
    auto info = hostPosition (song, 120.0);
    switch (random.nextInt (8))
    {
        case 0: info.setPpqPosition (juce::nullopt); break;
        case 1: info.setPpqPosition (juce::nullopt); info.setBpm (juce::nullopt); break;
        case 2: info.setBpm (random.nextBool() ? 0.0 : std::numeric_limits<double>::quiet_NaN()); break;
        case 3: info.setTimeInSamples (juce::nullopt); break;
        case 4: info.setPpqPosition (juce::nullopt); info.setTimeInSamples (song - 96000); break;
        case 5: info.setPpqPosition (std::numeric_limits<double>::infinity()); break;
        default: break;
    }
    return info;
}

// Eight held notes, pads, pedal and learn over a long run; edits on the message thread between
// blocks.
Session runBusySession (ProcessorHarness& harness, int numBlocks, Clock clock)
{
    Session session;
    ScriptedPlayHead host;
    const auto withHost = clock != Clock::engine;
    if (withHost)
        harness.processor->setPlayHead (&host);

    std::vector<Pulse> dense;
    for (int step = 0; step < 32; ++step)
        for (int row = 64; row < 72; ++row)
            dense.push_back ({ step * 0.125, 0.1, row, 0.7f, row % 3 == 0 ? 0.5f : 1.0f });
    for (int slot = 0; slot < 8; ++slot)
        harness.setPattern (slot, dense, 4 + slot % 2);
    ProcessorHarness::set (*harness.params().quantize.parameter, 4); // 1/16: many switches
    harness.state().livePatterns.live.transport.bpm.value.store (240.0f);

    juce::Random random (42);
    juce::int64 song = 0;
    auto slot = harness.liveSlots().current.load();

    for (int block = 0; block < numBlocks; ++block)
    {
        const auto n = harness.blockSize;
        auto& midi = harness.midi;
        midi.clear();

        // Chords of eight keys pressed and released in turn, pads, pedal, other controllers.
        if (block % 8 == 0)
            for (int k = 0; k < 8; ++k)
                midi.addEvent (juce::MidiMessage::noteOn (1 + k % 3, 48 + (block / 8 % 5) + 3 * k, (juce::uint8) 90), k);
        if (block % 8 == 5)
            for (int k = 0; k < 8; ++k)
                midi.addEvent (juce::MidiMessage::noteOff (1 + k % 3, 48 + (block / 8 % 5) + 3 * k), 10 + k);
        if (block % 13 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, Audio::Plugins::VelorinArp::MIDIMap::defaultNotes[(size_t) (block / 13 % 8)], (juce::uint8) 100), random.nextInt (n));
        if (block % 29 == 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, block % 58 == 0 ? 127 : 0), random.nextInt (n));
        midi.addEvent (juce::MidiMessage::controllerEvent (2, 1, block % 128), random.nextInt (n));
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + block % 100), random.nextInt (n));

        if (clock == Clock::host)
        {
            // Now and then a jump back; positions missing in most blocks, as LV2 hosts do.
            if (block % 500 == 499)
                song = 0;
            host.position = block % 4 == 0 ? juce::Optional<juce::AudioPlayHead::PositionInfo> (hostPosition (song, 120.0))
                                           : juce::nullopt;
        }
        else if (clock == Clock::oddHost)
        {
            // The same jumps, and a stall (the last position again) now and then.
            if (block % 500 == 499)
                song = 0;
            if (block % 37 >= 3)
                host.position = block % 2 == 0 ? juce::Optional<juce::AudioPlayHead::PositionInfo> (oddPosition (random, song))
                                               : juce::nullopt;
        }

        {
            AllocationCounter counter;
            juce::AudioBuffer<float> view (harness.audio.getArrayOfWritePointers(), harness.channels, n);
            harness.processor->processBlock (view, midi);
            session.allocations += counter.getAllocations();
        }
        song += n;
        for (const auto m : midi)
            session.noteOns += Midi::isNoteOn (m.data, m.numBytes) ? 1 : 0;
        if (const auto now = harness.liveSlots().current.load(); now != slot)
        {
            slot = now;
            ++session.slotChanges;
        }

        // Message-thread work between blocks.
        if (block % 300 == 150)
            harness.state().midiMap.learn.state.learning.store (true);
        if (block % 700 == 350)
            harness.setPattern (block / 700 % 8, dense, 3);
        if (block % 1000 == 999)
            ProcessorHarness::set (*harness.params().arpActive.parameter, (float) (block / 1000 % 2));
        if (block % 100 == 0)
            pumpMessages (1);
        // Retrigger (every key asks for the current slot again) in the second half only, so that
        // the pads' requests are not all replaced.
        if (block == numBlocks / 2)
            ProcessorHarness::set (*harness.params().retrigger.parameter, 1.0f);
    }
    return session;
}
} // namespace

TEST (ArpEngineRealTime, MidiOnlyBlockProcessNeverAllocates)
{
    KESH_REQUIRE_ALLOCATION_HOOK();

    for (const auto clock : { Clock::engine, Clock::host, Clock::oddHost })
    {
        ProcessorHarness harness (ProcessorHarness::Edition::plugin, 64);
        const auto session = runBusySession (harness, 6000, clock);
        EXPECT_EQ (session.allocations, 0) << nameOf (clock);
        EXPECT_GT (session.noteOns, 1000) << "the session is dense";
        EXPECT_GT (session.slotChanges, 30) << nameOf (clock);
    }
}

TEST (ArpEngineRealTime, LargeBlocksDoNotAllocateEither)
{
    for (const auto clock : { Clock::host, Clock::oddHost })
    {
        ProcessorHarness harness (ProcessorHarness::Edition::plugin, 512);
        const auto session = runBusySession (harness, 1500, clock);
        EXPECT_EQ (session.allocations, 0) << nameOf (clock);
        EXPECT_GT (session.noteOns, 1000) << nameOf (clock);
    }
}

TEST (ArpEngineRealTime, StandaloneAllocatesOnlyInsideTheSynthesisersNoteHandling)
{
    // JUCE's MPE instrument inside the synthesiser keeps its notes in a growing array: the
    // standalone feed is expected to allocate on note events, and the figure is recorded here.
    ProcessorHarness harness (ProcessorHarness::Edition::standalone, 64);
    const auto allocations = runBusySession (harness, 3000, Clock::engine).allocations;
    RecordProperty ("standaloneAllocations", (int) allocations);
    std::cout << "standalone configuration: " << allocations << " allocations in 3000 blocks\n";

    // The same session without the synthesiser allocates nothing.
    ProcessorHarness silent (ProcessorHarness::Edition::standalone, 64);
    ProcessorHarness::set (*silent.state().synthPreset.params.synthEnable.parameter, 0.0f);
    EXPECT_EQ (runBusySession (silent, 3000, Clock::engine).allocations, 0);
}
} // namespace Kesh::Testing
