// Per-block cost of the product processor's block process at 64 samples and 48 kHz, with eight
// held notes and a dense pattern (32 pulses per bar on each of the eight chord rows).
// "budgetPercent" is the time per block as a percentage of the block's real-time length
// (1.33 ms): 0.5 means the block process takes 0.5 % of the time the block lasts.
#include "engine/product/processor/Processor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
constexpr int blockSize = 64;
constexpr double sampleRate = 48000.0;
constexpr double blockSeconds = blockSize / sampleRate;

using Kesh::Audio::Plugins::VelorinArp::Processor;

// A host transport at 120 BPM that reports its position in every block, as the lilv bench's host does.
struct HostClock : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (sample);
        info.setPpqPosition ((double) sample * 120.0 / (sampleRate * 60.0));
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }

    juce::int64 sample = 0;
};

std::unique_ptr<Processor> makeBareProcessor (juce::AudioProcessor::WrapperType type)
{
    // The state's timers and the garbage collector need JUCE's message machinery. Never shut down:
    // the program's exit would otherwise race JUCE's shutdown against other static objects.
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);

    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<Processor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

std::unique_ptr<Processor> makeProcessor (juce::AudioProcessor::WrapperType type)
{
    auto processor = makeBareProcessor (type);
    auto& state = processor->getStateRef();
    for (auto& pattern : state.livePatterns.patterns)
    {
        pattern->time.bars = { Kesh::Sequencer::Modifiers::Bar { 4, 4 } };
        auto& pulses = pattern->sequencer.pulses;
        pulses.clear();
        for (int step = 0; step < 32; ++step)
            for (int row = 64; row < 72; ++row)
            {
                Kesh::Sequencer::TimedEvent<Kesh::Sequencer::NoteEvent> pulse;
                pulse.time = { step / 32.0, 0.5 / 32.0 };
                pulse.event.noteNum = row;
                pulse.event.velocityMin = -0.1f;
                pulse.event.velocityMax = 0.1f;
                pulse.enabled = true;
                pulses.add (pulse);
            }
    }
    state.livePatterns.rebuildSlots();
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
void BM_ProcessorBlockDefaultPattern (benchmark::State& state)
{
    const auto frames = (int) state.range (0);
    auto processor = makeBareProcessor (juce::AudioProcessor::wrapperType_LV2);
    HostClock host;
    processor->setPlayHead (&host);
    processor->prepareToPlay (sampleRate, frames);
    juce::AudioBuffer<float> audio (2, frames);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    for (auto note : { 60, 64, 67 })
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    processor->processBlock (audio, midi);
    host.sample += frames;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        midi.clear();
        processor->processBlock (audio, midi);
        host.sample += frames;
        benchmark::DoNotOptimize (midi.getNumEvents());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (state.iterations() > 0)
        state.counters["budgetPercent"] = 100.0 * elapsed.count() / ((double) state.iterations() * frames / sampleRate);
}
BENCHMARK (BM_ProcessorBlockDefaultPattern)->Arg (64)->Arg (512);
} // namespace
