/*
 * Renders the test instrument and measures what comes out: pitch from zero crossings, loudness
 * from peak values, and the bend range after controller messages. A synth keeps its notes between
 * renders, so a test can start a note in one render and bend it in the next. measureFrequency()
 * supplies a measured value and velocityGain() an expected one.
 */
#include "audio/synth/TestSynth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kesh::Audio;

namespace
{
constexpr double rate = 48000.0;

// Frequency from rising zero crossings over the buffer's channel 0.
double measureFrequency(const juce::AudioBuffer<float>& buffer, int from)
{
    const auto* x = buffer.getReadPointer(0);
    int first = -1, last = -1, crossings = 0;

    for (int i = from + 1; i < buffer.getNumSamples(); ++i)
        if (x[i - 1] <= 0.0f && x[i] > 0.0f)
        {
            if (first < 0)
                first = i;
            last = i;
            ++crossings;
        }

    // A count of n crossings encloses n - 1 periods: two of them 100 samples apart give 480 Hz.
    // Fewer than two give 0.0, which also avoids a division by zero.
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

// 0.3 at velocity 0 up to 1.0 at the 14-bit maximum.
float velocityGain(int velocity7Bit)
{
    // Velocity 127 maps to 16383 and gives 1.0; velocity 1 maps to 128 and gives about 0.3055.
    return 0.3f + 0.7f * (float) juce::MPEValue::from7BitInt(velocity7Bit).as14BitInt() / 16383.0f;
}

juce::AudioBuffer<float> play(TestSynth& synth, juce::MidiBuffer midi, int numSamples = 48000)
{
    juce::AudioBuffer<float> buffer(2, numSamples);
    synth.render(buffer, midi);
    return buffer;
}
} // namespace

TEST(TestSynth, playsTheNotePitchAndFollowsTheBendInEveryChannel)
{
    TestSynth synth { 16, false };
    synth.prepare(2, 48000, rate);

    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 69, (juce::uint8) 127), 0);
    auto out = play(synth, midi);
    EXPECT_NEAR(measureFrequency(out, 1000), 440.0, 0.5);
    EXPECT_NEAR(out.getMagnitude(0, 10000, 1000), 0.2f * velocityGain(127), 0.001f);

    for (int i = 0; i < out.getNumSamples(); ++i)
        ASSERT_EQ(out.getSample(0, i), out.getSample(1, i)) << i;

    // Default bend range is 12 semitones: a full bend plays an octave up.
    midi.clear();
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 16383), 0);
    // No new note is sent; the 69 from the first render is still held and rises from 440 to 880
    // Hz.
    out = play(synth, midi);
    EXPECT_NEAR(measureFrequency(out, 100), 880.0, 1.0);
}

TEST(TestSynth, squareToneHasItsGainAndVelocityScalesIt)
{
    TestSynth synth;
    synth.prepare(1, 4800, rate);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 1), 0);
    auto out = play(synth, midi, 4800);
    // A square wave sits at its peak, so the level can be compared closely, unlike a sine, whose
    // samples may miss the crest.
    EXPECT_FLOAT_EQ(out.getMagnitude(0, 2000, 1000), 0.1f * velocityGain(1));
}

struct BendRangeCase
{
    const char* name;
    std::vector<std::pair<int, int>> controllers; // number, value
    int expectedRange;
};

void PrintTo(const BendRangeCase& c, std::ostream* os) { *os << c.name; }

class TestSynthBendRange : public ::testing::TestWithParam<BendRangeCase>
{
};

TEST_P(TestSynthBendRange, followsRegisteredParameterZero)
{
    const auto& c = GetParam();
    TestSynth synth;
    synth.prepare(2, 64, rate);

    juce::MidiBuffer midi;
    int position = 0;
    for (auto [number, value] : c.controllers)
        midi.addEvent(juce::MidiMessage::controllerEvent(1, number, value), position++);

    play(synth, midi, 64);
    EXPECT_EQ(synth.getLegacyModePitchbendRange(), c.expectedRange);
}

// Controllers 101 and 100 select the parameter, 6 and 38 carry the data. Either selector at 0 is
// enough to arm it. Data entry 38 then applies the stored range, still 2, rather than its own
// value of 40, which is why 12 becomes 2.
INSTANTIATE_TEST_SUITE_P(TestSynth,
                         TestSynthBendRange,
                         ::testing::Values(BendRangeCase { "defaultIsTwelve", {}, 12 },
                                           BendRangeCase { "rangeSetByDataEntry", { { 101, 0 }, { 100, 0 }, { 6, 2 } }, 2 },
                                           BendRangeCase { "dataEntryWithoutArmingIsIgnored", { { 6, 5 } }, 12 },
                                           BendRangeCase { "nullParameterDisarms", { { 100, 0 }, { 100, 127 }, { 6, 5 } }, 12 },
                                           BendRangeCase { "fineEntryAppliesTheStoredRange", { { 101, 0 }, { 38, 40 } }, 2 },
                                           BendRangeCase { "rangeIsLimitedToWhatTheInstrumentTakes", { { 100, 0 }, { 6, 120 } }, 96 }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TestSynth, isConstructibleAsThePlayerMakesIt)
{
    TestSynth synth { 16, true };
    EXPECT_EQ(synth.getNumVoices(), 16);
    EXPECT_TRUE(synth.getVoice(15).getOscillator().square);
    EXPECT_TRUE(synth.isLegacyModeEnabled());
}
