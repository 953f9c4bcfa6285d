// Per-block cost of the product processor's block process at 64 samples and 48 kHz, with eight
// held notes and a dense pattern (32 pulses per bar on each of the eight chord rows).
// "budgetPercent" is the time per block as a percentage of the block's real-time length
// (1.33 ms): 0.5 means the block process takes 0.5 % of the time the block lasts.
#include "bench/audio/ResidentMemory.h"
#include "bench/engine/DensePattern.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
constexpr int blockSize = 64;
constexpr double sampleRate = 48000.0;
constexpr double blockSeconds = blockSize / sampleRate;

using Kesh::Audio::Plugins::VelorinArp::Processor;

// A host transport at 120 BPM that reports its position in every block, as the lilv bench's host does
// (or, without beats, as JUCE's LV2 wrapper passes on a host that sends none).
struct HostClock : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (sample);
        if (beats)
            info.setPpqPosition ((double) sample * 120.0 / (sampleRate * 60.0));
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }

    juce::int64 sample = 0;
    bool beats = true;
};

// The plug-in edition with the default patterns, prepared for blocks of `frames` and driven by a
// host clock that moves on with every block.
struct HostedPlugIn
{
    explicit HostedPlugIn (int framesToUse, bool hostGivesBeats = true)
        : frames (framesToUse), processor (Kesh::Bench::makeBareProcessor (juce::AudioProcessor::wrapperType_LV2)), audio (2, frames)
    {
        host.beats = hostGivesBeats;
        processor->setPlayHead (&host);
        processor->prepareToPlay (sampleRate, frames);
        midi.ensureSize (8192);
    }

    void block()
    {
        processor->processBlock (audio, midi);
        host.sample += frames;
    }

    const int frames;
    HostClock host;
    std::unique_ptr<Processor> processor;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};

std::unique_ptr<Processor> makeProcessor (juce::AudioProcessor::WrapperType type)
{
    auto processor = Kesh::Bench::makeBareProcessor (type);
    auto& state = processor->getStateRef();
    Kesh::Bench::setDensePattern (state);
    state.livePatterns.live.transport.bpm.value.store (120.0f);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

void runBlocks (benchmark::State& state, juce::AudioProcessor::WrapperType type)
{
    auto processor = makeProcessor (type);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    // Eight keys go down in the first block and stay held.
    for (int k = 0; k < 8; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * k, (juce::uint8) 100), k);
    processor->processBlock (audio, midi);

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        midi.clear();
        processor->processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.getNumEvents());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (state.iterations() > 0)
        state.counters["budgetPercent"] = 100.0 * elapsed.count() / ((double) state.iterations() * blockSeconds);
}

// The plug-in edition: MIDI only.
void BM_ProcessorBlockMidiOnly (benchmark::State& state)
{
    runBlocks (state, juce::AudioProcessor::wrapperType_LV2);
}
BENCHMARK (BM_ProcessorBlockMidiOnly);

// The standalone program: the same, played through the synthesiser and the delay.
void BM_ProcessorBlockWithSynthesiser (benchmark::State& state)
{
    runBlocks (state, juce::AudioProcessor::wrapperType_Undefined);
}
BENCHMARK (BM_ProcessorBlockWithSynthesiser);

// The plug-in edition as the lilv bench plays it: the default patterns, a C-major chord held from
// the first block, the host's position in every block. Block sizes 64 and 512.
void runDefaultPattern (benchmark::State& state, bool hostGivesBeats)
{
    const auto frames = (int) state.range (0);
    HostedPlugIn plugIn (frames, hostGivesBeats);
    for (auto note : { 60, 64, 67 })
        plugIn.midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    plugIn.block();

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        plugIn.midi.clear();
        plugIn.block();
        benchmark::DoNotOptimize (plugIn.midi.getNumEvents());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (state.iterations() > 0)
        state.counters["budgetPercent"] = 100.0 * elapsed.count() / ((double) state.iterations() * frames / sampleRate);
}

void BM_ProcessorBlockDefaultPattern (benchmark::State& state)
{
    runDefaultPattern (state, true);
}
BENCHMARK (BM_ProcessorBlockDefaultPattern)->Arg (64)->Arg (512);

// The same with a host that gives its samples but no beats (Ardour and jalv through JUCE's LV2
// wrapper): the position follows from the samples.
void BM_ProcessorBlockHostWithoutBeats (benchmark::State& state)
{
    runDefaultPattern (state, false);
}
BENCHMARK (BM_ProcessorBlockHostWithoutBeats)->Arg (64)->Arg (512);

// The block in which a C-major chord arrives, with the default patterns and the host's position
// in every block, at 64 samples: each round releases the chord, lets a block pass and times the
// block that strikes it again (the time column is that block alone).
void BM_ProcessorChordArrivalBlock (benchmark::State& state)
{
    HostedPlugIn plugIn (64);
    auto& midi = plugIn.midi;
    for (auto _ : state)
    {
        state.PauseTiming();
        midi.clear();
        for (auto note : { 60, 64, 67 })
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        plugIn.block();
        midi.clear();
        plugIn.block();
        midi.clear();
        for (auto note : { 60, 64, 67 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        state.ResumeTiming();
        plugIn.block();
    }
}
BENCHMARK (BM_ProcessorChordArrivalBlock);
// Resident memory of this process with one product processor of an edition (0: the plug-in, 1: the
// standalone program with its synthesiser) built, prepared at 48 kHz and 512 samples, and playing
// a held chord through the default sound for a second. Run each edition in a process of its own
// (--benchmark_filter=ResidentMemory/0 or /1): the wavetables stay loaded once a process has
// loaded them.
void ResidentMemory (benchmark::State& state)
{
    const auto standalone = state.range (0) != 0;
    const auto before = Kesh::Bench::residentMegabytes();
    double after = before;
    for (auto _ : state)
    {
        auto processor = Kesh::Bench::makeBareProcessor (standalone ? juce::AudioProcessor::wrapperType_Undefined
                                                                     : juce::AudioProcessor::wrapperType_LV2);
        processor->prepareToPlay (sampleRate, 512);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (8192);
        for (auto note : { 60, 64, 67 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        for (int b = 0; b < 94; ++b)
        {
            processor->processBlock (audio, midi);
            midi.clear();
        }
        after = Kesh::Bench::residentMegabytes();
    }
    state.counters["residentMegabytes"] = after;
    state.counters["residentBeforeMegabytes"] = before;
}
BENCHMARK (ResidentMemory)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
