#include "audio/wavetable/Params.h"
#include "audio/wavetable/SampleList.h"
#include "audio/wavetable/Synth.h"
#include "bench/audio/RealTimeShare.h"
#include "bench/audio/ResidentMemory.h"

#include <benchmark/benchmark.h>


namespace
{
using namespace Kesh::Audio::WavetableSynth;

constexpr double sampleRate = 48000.0;

void setPlain(juce::RangedAudioParameter& parameter, float plain)
{
    parameter.setValueNotifyingHost(parameter.convertTo0to1(plain));
}

// Cost of N sounding wavetable voices with two oscillators, each as a detuned unison pair, the
// sub-oscillator and the filter on, per stereo block of 512 (or the second argument) samples at
// 48 kHz, as a share of the block's real-time budget: the same share at both block sizes means
// the same cost per sample.
void WavetableVoices(benchmark::State& state)
{
    const auto numVoices = (int) state.range(0);
    const auto blockSize = state.range(1) > 0 ? (int) state.range(1) : 512;
    Params params;
    for (int i = 0; i < 2; ++i)
    {
        auto& osc = params.oscillators[i];
        setPlain(*osc.enable.parameter, 1.0f);
        setPlain(*osc.type.parameter, (float) (i == 0 ? 8 : 30));
        setPlain(*osc.unison->unison.parameter, 2.0f);
    }
    setPlain(*params.filter.enable.parameter, 1.0f);
    setPlain(*params.filter.cutoff.parameter, 3000.0f);
    VoiceSettings settings { &params.filter, &params.oscillators, &params.sub, 440.0f };

    Synth synth(numVoices);
    synth.prepare(2, blockSize, sampleRate);
    auto beforeBlock = [&] {
        for (int v = 0; v < synth.getNumVoices(); ++v)
        {
            auto& voice = synth.getVoice(v);
            voice.setSettings(&settings);
            voice.envelope.setParameters(0.005f, 0.0f, 1.0f, 1.0f, 0.01f, false);
            voice.envelope.recalculateRates();
        }
    };

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < numVoices; ++i)
        midi.addEvent(juce::MidiMessage::noteOn(1 + i % 16, 36 + i % 64, (juce::uint8) 100), 0);
    beforeBlock();
    synth.render(buffer, midi);
    midi.clear();

    Kesh::Bench::RealTimeShare share;
    for (auto _ : state)
    {
        beforeBlock();
        synth.render(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }

    state.counters["blockShareOfRealTime"] = share.get(state, blockSize, sampleRate);
    state.counters["activeVoices"] = synth.getNumActiveVoices();
}

// What loading every factory table costs: the time of listing, reading, resampling to 1.92 MHz
// and normalising all of them, the sample memory they take and the resident memory it adds.
void LoadAllWavetables(benchmark::State& state)
{
    double residentGrowth = 0.0;
    double tableBytes = 0.0;
    const auto noUserFolder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("no-such-wavetables");

    for (auto _ : state)
    {
        const auto before = Kesh::Bench::residentMegabytes();
        SampleList list(noUserFolder);
        list.loadTables();
        residentGrowth = Kesh::Bench::residentMegabytes() - before;
        tableBytes = (double) list.getTableBytes();
        benchmark::DoNotOptimize(list.getTable(0));
    }

    state.counters["tableMegabytes"] = tableBytes / 1.0e6;
    state.counters["residentGrowthMegabytes"] = residentGrowth;
}
} // namespace

BENCHMARK(WavetableVoices)->Args({ 16, 512 })->Args({ 64, 512 })->Args({ 16, 64 })->Args({ 64, 64 })->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadAllWavetables)->Unit(benchmark::kMillisecond)->Iterations(3);
