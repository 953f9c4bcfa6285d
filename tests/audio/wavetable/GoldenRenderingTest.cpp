// The synthesiser's sound must not change when its rendering is made faster: a fixed scenario is
// rendered and compared with a short golden rendering of it. Faster forms may round differently,
// so the difference may reach -100 dBFS and no more.
//
// KESH_WRITE_GOLDEN=1 writes the golden file from this build instead of comparing.
#include "audio/wavetable/TableReader.h"
#include "tests/audio/wavetable/WavetableTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Kesh::Audio::WavetableSynth::Testing
{
namespace
{
constexpr int goldenSamples = 12000; // 0.25 s
const juce::File goldenFile = juce::File(VELORIN_SOURCE_DIR).getChildFile("tests/audio/wavetable/GoldenRendering.f32");

// The first table of the list with this many channels.
int firstTableWith(int channels)
{
    const auto& list = SampleList::getInstance();
    for (int i = 0; i < list.size(); ++i)
        if (list.getTable(i)->getNumChannels() == channels)
            return i;
    return 0;
}

// Three oscillators (two detuned unison pairs on stereo tables, one single copy an octave up on a
// mono table), the sub-oscillator, the key-tracked filter and an envelope with every stage; four
// notes with their own velocities, a bend and releases, in blocks of changing sizes.
juce::AudioBuffer<float> renderScenario()
{
    SynthRig rig(8);
    auto& params = rig.params;
    const int types[] = { firstTableWith(2), firstTableWith(2) + 7, firstTableWith(1) };
    for (int i = 0; i < 3; ++i)
    {
        auto& osc = params.oscillators[i];
        setPlain(*osc.enable.parameter, 1.0f);
        setPlain(*osc.type.parameter, (float) types[i]);
        setPlain(*osc.volume.parameter, i == 1 ? -6.0f : 0.0f);
        setPlain(*osc.unison->unison.parameter, i < 2 ? 2.0f : 1.0f);
        setPlain(*osc.unison->unisonSpread.parameter, 0.7f);
    }
    setPlain(*params.oscillators[2].octave.parameter, 1.0f);
    setPlain(*params.sub.subVolume.parameter, 1.0f);
    setPlain(*params.filter.enable.parameter, 1.0f);
    setPlain(*params.filter.cutoff.parameter, 2500.0f);
    setPlain(*params.filter.resonance.parameter, 1.6f);
    setPlain(*params.filter.keyTracking.parameter, 0.5f);
    setPlain(*params.adsr.attack.parameter, 0.01f);
    setPlain(*params.adsr.decay.parameter, 0.05f);
    setPlain(*params.adsr.sustain.parameter, 0.6f);
    setPlain(*params.adsr.release.parameter, 0.03f);

    struct Event
    {
        int sample;
        juce::MidiMessage message;
    };
    const Event events[] = {
        { 0, juce::MidiMessage::noteOn(1, 48, (juce::uint8) 100) },
        { 700, juce::MidiMessage::noteOn(1, 55, (juce::uint8) 64) },
        { 2100, juce::MidiMessage::noteOn(2, 64, (juce::uint8) 127) },
        { 3000, juce::MidiMessage::pitchWheel(1, 10000) },
        { 5000, juce::MidiMessage::noteOff(1, 55) },
        { 6100, juce::MidiMessage::noteOn(1, 71, (juce::uint8) 20) },
        { 8000, juce::MidiMessage::noteOff(1, 48) },
        { 9500, juce::MidiMessage::noteOff(2, 64) },
    };
    const int blockSizes[] = { 64, 512, 37, 100, 512, 1, 256 };

    juce::AudioBuffer<float> result(2, goldenSamples);
    juce::AudioBuffer<float> block(2, blockSize);
    juce::MidiBuffer midi;
    int done = 0, next = 0;
    for (int b = 0; done < goldenSamples; ++b)
    {
        const auto n = std::min(blockSizes[b % (int) std::size(blockSizes)], goldenSamples - done);
        midi.clear();
        for (; next < (int) std::size(events) && events[next].sample < done + n; ++next)
            midi.addEvent(events[next].message, events[next].sample - done);
        juce::AudioBuffer<float> view(block.getArrayOfWritePointers(), 2, n);
        rig.beforeBlock();
        rig.synth.render(view, midi);
        for (int c = 0; c < 2; ++c)
            result.copyFrom(c, done, view, c, 0, n);
        done += n;
    }
    return result;
}
} // namespace

TEST(WavetableGoldenRendering, MatchesTheGoldenRenderingWithinMinus100dBFS)
{
    const auto bytes = (size_t) (2 * goldenSamples) * sizeof(float);

    if (std::getenv("KESH_WRITE_GOLDEN") != nullptr)
    {
        const auto rendered = renderScenario();
        juce::MemoryBlock data;
        for (int c = 0; c < 2; ++c)
            data.append(rendered.getReadPointer(c), (size_t) goldenSamples * sizeof(float));
        ASSERT_TRUE(goldenFile.replaceWithData(data.getData(), data.getSize()));
        GTEST_SKIP() << "wrote " << goldenFile.getFullPathName();
    }

    juce::MemoryBlock golden;
    ASSERT_TRUE(goldenFile.loadFileAsData(golden)) << goldenFile.getFullPathName();
    ASSERT_EQ(golden.getSize(), bytes);
    const auto* expected = static_cast<const float*>(golden.getData());

    // With the widest vectors the machine has, with AVX2 at most, and with SSE2 alone.
    for (const int width : { 512, 256, 128 })
    {
        limitVectorWidth(width);
        const auto rendered = renderScenario();
        float peak = 0.0f, difference = 0.0f;
        int worst = 0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < goldenSamples; ++i)
            {
                const auto want = expected[c * goldenSamples + i];
                const auto got = rendered.getSample(c, i);
                peak = std::max(peak, std::abs(want));
                if (std::abs(got - want) > difference)
                {
                    difference = std::abs(got - want);
                    worst = i;
                }
            }

        EXPECT_GT(peak, 0.05f) << "the scenario should sound";
        // JUCE counts -100 dB as silence by default: the floor goes lower so that -100 dBFS is 1e-5.
        EXPECT_LE(difference, juce::Decibels::decibelsToGain(-100.0f, -200.0f))
            << "largest difference " << juce::Decibels::gainToDecibels(difference, -200.0f) << " dBFS at sample " << worst
            << " (vectors of at most " << width << " bits)";
    }
    limitVectorWidth(512);
}
} // namespace Kesh::Audio::WavetableSynth::Testing
