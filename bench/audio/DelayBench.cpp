#include "audio/dsp/DelayStage.h"
#include "bench/audio/RealTimeShare.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void fill(juce::AudioBuffer<float>& buffer)
{
    juce::Random random(1);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(c, i, random.nextFloat() * 2.0f - 1.0f);
}

// The delay stage on one 512-sample stereo block; the counter is the share of the block's
// real-time budget at 48 kHz. Arg 0: settled settings; arg 1: the time glides every block (the
// per-sample segment path).
void DelayPerBlock(benchmark::State& state)
{
    Kesh::Audio::AnalogDelay::DelayStage stage;
    stage.prepare({ sampleRate, (juce::uint32) blockSize, 2 });

    Kesh::Audio::AnalogDelay::Settings settings;
    settings.mode = Kesh::Audio::AnalogDelay::Settings::free;
    settings.time = 0.3f;
    settings.feedback = 0.35f;
    settings.mix = 0.5f;

    juce::AudioBuffer<float> input(2, blockSize), buffer(2, blockSize);
    fill(input);
    const bool gliding = state.range(0) != 0;
    int blockIndex = 0;

    Kesh::Bench::RealTimeShare share;
    for (auto _ : state)
    {
        if (gliding)
            settings.time = (blockIndex++ % 2) == 0 ? 0.3f : 0.31f;
        buffer.makeCopyOf(input, true);
        stage.process(buffer, settings, 120.0);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }

    state.counters["blockShareOfRealTime"] = share.get(state, blockSize, sampleRate);
}
} // namespace

BENCHMARK(DelayPerBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
