#include "audio/synth/TestSynth.h"
#include "bench/audio/RealTimeShare.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Cost of the synthesiser with N sounding test voices, per 512-sample stereo block; the counters
// give the share of the block's real-time budget (at 48 kHz), in all and per voice.
void SynthPerVoice(benchmark::State& state)
{
    const auto numVoices = (int) state.range(0);
    Kesh::Audio::TestSynth synth { numVoices, false };
    synth.prepare(2, blockSize, sampleRate);

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < numVoices; ++i)
        midi.addEvent(juce::MidiMessage::noteOn(1 + i % 16, 36 + i % 64, (juce::uint8) 100), 0);
    synth.render(buffer, midi);
    midi.clear();

    Kesh::Bench::RealTimeShare share;
    for (auto _ : state)
    {
        synth.render(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }

    const auto blockShare = share.get(state, blockSize, sampleRate);
    state.counters["blockShareOfRealTime"] = blockShare;
    state.counters["voiceShareOfRealTime"] = blockShare / numVoices;
    state.counters["activeVoices"] = synth.getNumActiveVoices();
}
} // namespace

BENCHMARK(SynthPerVoice)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
