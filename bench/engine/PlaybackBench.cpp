// Per-block cost of the note player and the MIDI filters at 64 samples and 48 kHz, with eight held
// notes and 32 pulses per bar. "budgetPercent" is the time per block as a percentage of the
// block's real-time length (1.33 ms): 1 means the work takes 1 % of the time the block lasts.
#include "engine/midi/MidiUtilities.h"
#include "engine/midi/NoteModifierProcessor.h"
#include "engine/midi/NoteOnTracker.h"
#include "engine/midi/SustainPedal.h"
#include "engine/playback/NotePlayer.h"
#include "engine/playback/PatternData.h"
#include "engine/sequencer/PlaybackSlot.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr int blockSize = 64;
constexpr double sampleRate = 48000.0;
constexpr double blockSeconds = blockSize / sampleRate;
constexpr int heldNotes = 8;
constexpr int pulsesPerBar = 32;

// Wall time of the whole timed loop, as the benchmark itself measures it.
struct BudgetTimer
{
    explicit BudgetTimer (benchmark::State& s) : state (s) {}

    ~BudgetTimer()
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (state.iterations() > 0)
            state.counters["budgetPercent"] = 100.0 * elapsed.count() / ((double) state.iterations() * blockSeconds);
    }

    benchmark::State& state;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// One bar of 32 pulses; every pulse plays all eight rows of the held chord, with play heads.
Kesh::Sequencer::PlaybackSlot arpeggioSlot()
{
    Kesh::Sequencer::PlaybackSlot slot;
    slot.looping = true;
    slot.loopLength = 4.0;
    const double step = 4.0 / pulsesPerBar;
    for (int pulse = 0; pulse < pulsesPerBar; ++pulse)
    {
        for (int row = 0; row < heldNotes; ++row)
        {
            Kesh::Sequencer::TimedEvent<Kesh::Sequencer::NoteEvent> e;
            e.time = { pulse * step, step * 0.5 };
            e.event.noteNum = 64 + row;
            e.event.velocityMin = -0.1f;
            e.event.velocityMax = 0.1f;
            e.enabled = true;
            slot.notes.events.add (e);
        }
        slot.notes.playHeads.push_back ({ pulse * step, step, std::make_shared<Kesh::Sequencer::PlayHead>(), true });
    }
    return slot;
}

struct Clock
{
    Clock()
    {
        song.info.setBpm (120.0);
        song.prepare (blockSize, sampleRate);
    }
    Kesh::Audio::Transport song;
};

void NotePlayerBlock (benchmark::State& state)
{
    const auto slot = arpeggioSlot();
    Clock clock;
    Kesh::Sequencer::NotePlayer player;
    player.prepare (blockSize, sampleRate);

    BudgetTimer timer (state);
    for (auto _ : state)
    {
        clock.song.update (nullptr, blockSize);
        player.render (Kesh::Audio::BlockView (clock.song), slot);
        benchmark::DoNotOptimize (player.getOutput().data.begin());
    }
}
BENCHMARK (NotePlayerBlock);

// The meta player and the slot player of the pattern controller, as every block runs them.
void PatternPlayersBlock (benchmark::State& state)
{
    const auto slot = arpeggioSlot();
    auto data = std::make_shared<Kesh::Sequencer::PatternData>();
    Kesh::Sequencer::PlaybackSlot meta;
    meta.loopLength = 1.0;
    meta.notes.markers.push_back ({ 0.0, 1.0, data, true });
    Clock clock;
    Kesh::Sequencer::NotePlayer metaPlayer, slotPlayer;
    metaPlayer.prepare (blockSize, sampleRate);
    slotPlayer.prepare (blockSize, sampleRate);

    BudgetTimer timer (state);
    for (auto _ : state)
    {
        clock.song.update (nullptr, blockSize);
        const Kesh::Audio::BlockView view (clock.song);
        metaPlayer.render (view, meta);
        slotPlayer.render (view, slot);
        benchmark::DoNotOptimize (slotPlayer.getOutput().data.begin());
    }
}
BENCHMARK (PatternPlayersBlock);

// The input chain of one segment: channel 1, both trackers, sustain, transpose, note limit and
// the held-note list, fed a chord of eight notes that is struck and released every 16 blocks
// with the pedal and a controller in between.
void MidiProcessorsBlock (benchmark::State& state)
{
    namespace Midi = Kesh::Midi;
    auto input = Midi::makeBuffer();
    auto scratch = Midi::makeBuffer();
    Midi::NoteOnTracker playerTracker, liveTracker;
    Midi::SustainPedal::SimpleProcessor sustain;
    Midi::Mapper::TransposeProcessor transpose;
    Midi::Mapper::NoteLimitProcessor limit;
    limit.low = 24;
    limit.high = 108;
    Midi::HeldNotes held;
    held.reserve (127);

    int block = 0;
    BudgetTimer timer (state);
    for (auto _ : state)
    {
        input.clear();
        const auto phase = block % 16;
        for (int i = 0; i < heldNotes; ++i)
        {
            if (phase == 0)
                input.addEvent (juce::MidiMessage::noteOn (3, 60 + 2 * i, (juce::uint8) 100), i * 4);
            else if (phase == 8)
                input.addEvent (juce::MidiMessage::noteOff (3, 60 + 2 * i), i * 4);
        }
        input.addEvent (juce::MidiMessage::controllerEvent (3, 1, block & 127), 32);
        if (phase == 4 || phase == 12)
            input.addEvent (juce::MidiMessage::controllerEvent (3, 64, phase == 4 ? 127 : 0), 40);
        if (block % 64 == 0)
        {
            transpose.amount = (block / 64) % 5;
            transpose.mappingChanged = true;
        }

        Midi::forceChannelOne (scratch, input);
        playerTracker.process (input, false, false);
        liveTracker.process (input, true, false);
        sustain.process (input);
        transpose.process (input);
        limit.process (input);
        Midi::updateHeldNotes (held, input);
        benchmark::DoNotOptimize (input.data.begin());
        ++block;
    }
}
BENCHMARK (MidiProcessorsBlock);
} // namespace
