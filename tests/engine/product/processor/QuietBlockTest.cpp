// Most blocks fall between the notes of a pattern; the processor then skips the segment stages and
// the note renderer. Those shortcuts must not change anything: a long random session (keys, pads,
// pedal, learn, settings, edits, host jumps, stops, loops and missing positions, odd block sizes)
// renders the same MIDI, the same play heads and the same slot switching with them and without.
#include "tests/engine/product/processor/ProcessorHarness.h"

#include <random>

namespace Kesh::Testing
{
namespace
{
using Audio::Plugins::VelorinArp::MIDIMap;

// Restores the shortcuts however a test ends.
struct SteadyViews
{
    explicit SteadyViews (bool allowed) { Sequencer::NotePlayer::allowSteadyViews (allowed); }
    ~SteadyViews() { Sequencer::NotePlayer::allowSteadyViews (true); }
};

// What the editor and the host can see of a processor after a block.
struct Observed
{
    std::vector<Event> midi;
    std::vector<std::pair<int, double>> playHeads; // state and position of every slot's play heads
    int current = 0, queued = 0;
    double songPosition = 0.0;
};

Observed observe (ProcessorHarness& harness, std::vector<Event> midi)
{
    Observed result { std::move (midi), {}, harness.liveSlots().current.load(), harness.liveSlots().queued.load(),
                      harness.state().livePatterns.live.transport.ppqPosition.load() };
    for (const auto& slot : harness.state().livePatterns.live.slots.slots)
        for (const auto& entry : slot.notes.playHeads)
            if (entry.playHead != nullptr)
                result.playHeads.push_back ({ entry.playHead->state.load(), entry.playHead->position.load() });
    return result;
}

// A pattern of random pulses on the chord's rows and around them, some drawn by chance and with
// spread velocities, some overlapping on one row.
std::vector<Pulse> randomPattern (std::mt19937& rng, int beats)
{
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    std::vector<Pulse> pulses;
    const auto count = 1 + (int) (rng() % 12);
    for (int i = 0; i < count; ++i)
    {
        const auto start = std::floor (unit (rng) * beats * 8.0) / 8.0 + (rng() % 4 == 0 ? unit (rng) * 0.1 : 0.0);
        const auto length = rng() % 5 == 0 ? unit (rng) * beats : 0.05 + unit (rng) * 0.5;
        pulses.push_back ({ start, length, 62 + (int) (rng() % 6), 0.3f + 0.6f * (float) unit (rng),
                            rng() % 3 == 0 ? 0.5f : 1.0f });
    }
    return pulses;
}

void runSession (unsigned seed)
{
    SCOPED_TRACE (testing::Message() << "seed " << seed);
    ProcessorHarness shortcut, full;
    std::mt19937 rng (seed);

    for (int slot = 0; slot < 8; ++slot)
    {
        const auto beats = 2 + (int) (rng() % 4);
        const auto pattern = randomPattern (rng, beats);
        shortcut.setPattern (slot, pattern, beats);
        full.setPattern (slot, pattern, beats);
    }

    ScriptedPlayHead host;
    for (auto* harness : { &shortcut, &full })
    {
        harness->processor->setPlayHead (&host);
        auto& controller = harness->processor->getController();
        controller.getSlotPlayer().setRandomSeed ((juce::int64) seed);
        controller.getMetaPlayer().setRandomSeed ((juce::int64) seed + 1);
        harness->processor->getMidiPlayer().getNotePlayer().setRandomSeed ((juce::int64) seed + 2);
    }

    // Settings the block process reads, changed now and then for both.
    const auto setBoth = [&] (auto member, float value) {
        ProcessorHarness::set (*(shortcut.params().*member).parameter, value);
        ProcessorHarness::set (*(full.params().*member).parameter, value);
    };
    using Params = Audio::Plugins::VelorinArp::Params;

    std::uniform_int_distribution<int> percent (0, 99);
    juce::int64 song = 0;
    double bpm = 120.0;
    bool playing = true, looping = false, hostGone = false;
    int quietBlocks = 0;

    for (int block = 0; block < 3000; ++block)
    {
        const auto n = percent (rng) < 80 ? 64 : 1 + (int) (rng() % 64);
        juce::MidiBuffer input;

        // Keys, mostly a held chord that changes now and then, pads and the pedal.
        const auto roll = percent (rng);
        if (roll < 3)
            for (int k = 0; k < 3; ++k)
                input.addEvent (juce::MidiMessage::noteOn (1, 55 + (int) (rng() % 20), (juce::uint8) 90), (int) (rng() % (unsigned) n));
        else if (roll < 6)
            for (int k = 0; k < 4; ++k)
                input.addEvent (juce::MidiMessage::noteOff (1, 55 + (int) (rng() % 20)), (int) (rng() % (unsigned) n));
        else if (roll == 6)
            input.addEvent (juce::MidiMessage::noteOn (1, MIDIMap::defaultNotes[rng() % 8], (juce::uint8) 100), (int) (rng() % (unsigned) n));
        else if (roll == 7)
            input.addEvent (juce::MidiMessage::controllerEvent (1, 64, rng() % 2 == 0 ? 127 : 0), (int) (rng() % (unsigned) n));
        else if (roll == 8)
            input.addEvent (juce::MidiMessage::controllerEvent (1, 7, 64), 0);

        // Settings and requests, between blocks as the editor and the host make them.
        const auto change = percent (rng);
        if (change == 0)
            setBoth (&Params::transpose, (float) ((int) (rng() % 7) - 3));
        else if (change == 1)
            setBoth (&Params::octave, (float) ((int) (rng() % 3) - 1));
        else if (change == 2)
            setBoth (&Params::arpActive, (float) (rng() % 4 == 0 ? 0 : 1));
        else if (change == 3)
            setBoth (&Params::quantize, (float) (rng() % 6));
        else if (change == 4)
            setBoth (&Params::retrigger, (float) (rng() % 2));
        else if (change == 5)
            for (auto* harness : { &shortcut, &full })
                harness->state().requestedSlot.store ((int) (seed + (unsigned) block) % 8);
        else if (change == 6)
        {
            const auto enable = rng() % 4 != 0;
            for (auto* harness : { &shortcut, &full })
                harness->state().livePatterns.live.slots.live->enable.store (enable);
        }
        else if (change == 7 && block % 5 == 0)
        {
            const auto slot = (int) (rng() % 8);
            const auto pattern = randomPattern (rng, 4);
            shortcut.setPattern (slot, pattern, 4);
            full.setPattern (slot, pattern, 4);
        }

        // The host: plays on, jumps, stops, loops, changes tempo, or says nothing for a while.
        const auto event = percent (rng);
        if (event == 0)
            song = (juce::int64) (rng() % 400000);
        else if (event == 1)
            playing = ! playing;
        else if (event == 2)
            looping = ! looping;
        else if (event == 3)
            bpm = 60.0 + (double) (rng() % 120);
        else if (event == 4)
            hostGone = ! hostGone;
        auto position = hostPosition (song, bpm, playing);
        position.setIsLooping (looping);
        position.setLoopPoints (juce::AudioPlayHead::LoopPoints { 2.0, 6.0 });
        if (hostGone || percent (rng) < 30)
            host.position = juce::nullopt;
        else
            host.position = position;

        Observed results[2];
        for (int which = 0; which < 2; ++which)
        {
            auto& harness = which == 0 ? shortcut : full;
            const SteadyViews allowed (which == 0);
            harness.midi.clear();
            for (const auto m : input)
                harness.midi.addEvent (m.data, m.numBytes, m.samplePosition);
            results[which] = observe (harness, harness.processBlock (n));
        }
        ASSERT_EQ (results[0].midi, results[1].midi) << "block " << block;
        ASSERT_EQ (results[0].playHeads, results[1].playHeads) << "block " << block;
        ASSERT_EQ (results[0].current, results[1].current) << "block " << block;
        ASSERT_EQ (results[0].queued, results[1].queued) << "block " << block;
        ASSERT_EQ (results[0].songPosition, results[1].songPosition) << "block " << block;
        quietBlocks += input.isEmpty() && results[0].midi.empty() ? 1 : 0;
        if (playing)
            song += n;
    }
    EXPECT_GT (quietBlocks, 1000) << "the session should be mostly quiet blocks";
}
} // namespace

TEST (QuietBlocks, ARandomSessionRendersTheSameWithAndWithoutTheShortcuts)
{
    for (unsigned seed : { 1u, 2u, 3u, 4u, 5u, 6u })
        runSession (seed);
}
} // namespace Kesh::Testing
