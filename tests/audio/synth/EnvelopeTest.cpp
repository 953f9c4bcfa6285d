#include "tests/audio/synth/SynthTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kesh::Audio;
using namespace Kesh::Audio::Testing;

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

// One constant voice rendered at 48 kHz, with the envelope set before every block as the product
// does, so every property below is measured on rendered samples.
struct EnvelopeFixture : ::testing::Test
{
    ConstantSynth synth { 1 };
    Envelope settings;

    void SetUp() override { synth.prepare(2, block, rate); }

    std::vector<float> play(int noteOffAt, int numSamples)
    {
        std::vector<TimedMessage> messages { { 0, noteOn(60) } };
        if (noteOffAt >= 0)
            messages.push_back({ noteOffAt, noteOff(60) });
        return renderChannel0(synth, messages, numSamples, block, [this] { applyEnvelope(synth, settings); });
    }
};

// First sample at or after `from` whose value is at most `level`.
int firstAtOrBelow(const std::vector<float>& samples, int from, float level)
{
    for (int i = from; i < (int) samples.size(); ++i)
        if (samples[(size_t) i] <= level)
            return i;
    return -1;
}

int firstAtOrAbove(const std::vector<float>& samples, int from, float level)
{
    for (int i = from; i < (int) samples.size(); ++i)
        if (samples[(size_t) i] >= level)
            return i;
    return -1;
}
} // namespace

TEST_F(EnvelopeFixture, attackReachesFullLevelAfterAttackTimeAndGoesStraightToSustainWhenSustainIsOne)
{
    settings = { 0.005f, 0.0f, 1.0f, 1.0f, 0.1f, false };
    const auto out = play(-1, 2000);

    // 0.005 s at 48 kHz = 240 samples; the float steps may land one sample late.
    const auto top = firstAtOrAbove(out, 0, 1.0f);
    EXPECT_NEAR(top, 239, 1);
    EXPECT_NEAR(out[119], 0.5f, 0.01f);
    EXPECT_EQ(synth.getVoice(0).envelope.getDecayRate(), 0.0f);

    for (size_t i = 300; i < out.size(); ++i)
        ASSERT_EQ(out[i], 1.0f) << i;
    EXPECT_EQ(synth.getVoice(0).envelope.getState(), ADSR::sustainState);
}

TEST_F(EnvelopeFixture, decayFallsLinearlyToSustainInDecayTime)
{
    settings = { 0.01f, 0.0f, 0.1f, 0.5f, 0.1f, false };
    const auto out = play(-1, 8000);

    // Attack ends at 480 samples, then 4800 samples of decay to the sustain level.
    EXPECT_NEAR(out[480 + 2400], 0.75f, 0.002f);
    EXPECT_NEAR(firstAtOrBelow(out, 480, 0.5f), 480 + 4800, 2);

    for (size_t i = 480 + 4810; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.5f) << i;
}

// A release lasts the release time from the level the note had when it was released, even though
// the owner recalculates the rates every block. (A release rate recomputed from the sustain level
// let a note released during its decay ring on for minutes.)
struct ReleaseCase
{
    const char* name;
    Envelope envelope;
    int noteOffAt;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class ReleaseFromReleasedLevel : public EnvelopeFixture, public ::testing::WithParamInterface<ReleaseCase>
{
};

TEST_P(ReleaseFromReleasedLevel, endsAfterReleaseTime)
{
    const auto& c = GetParam();
    settings = c.envelope;
    const auto out = play(c.noteOffAt, c.noteOffAt + 30000);

    const auto releasedAt = out[(size_t) c.noteOffAt - 1];
    const auto releaseSamples = (int) std::lround(c.envelope.release * rate);
    ASSERT_GT(releasedAt, 0.0f);

    // Linear fall from the released level: half way after half the time, silent at the end.
    EXPECT_NEAR(out[(size_t) (c.noteOffAt + releaseSamples / 2)], releasedAt / 2, 0.01f);
    EXPECT_NEAR(firstAtOrBelow(out, c.noteOffAt, 0.0f), c.noteOffAt + releaseSamples, 3);
    EXPECT_FALSE(synth.getVoice(0).isActive());
}

INSTANTIATE_TEST_SUITE_P(Envelope,
                         ReleaseFromReleasedLevel,
                         ::testing::Values(ReleaseCase { "duringAttack", { 0.1f, 0.0f, 0.1f, 0.1f, 0.1f, false }, 2400 },
                                           ReleaseCase { "duringDecay", { 0.005f, 0.0f, 1.0f, 0.005f, 0.1f, false }, 4800 },
                                           ReleaseCase { "fromSustain", { 0.005f, 0.0f, 0.05f, 0.5f, 0.2f, false }, 6000 }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnvelopeFixture, zeroReleaseFreesTheVoiceAtTheEndOfTheNoteOffBlock)
{
    settings = { 0.005f, 0.0f, 1.0f, 1.0f, 0.0f, false };
    const auto out = play(1000, 1024);

    EXPECT_EQ(out[999], 1.0f);
    for (size_t i = 1000; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_FALSE(synth.getVoice(0).isActive());
}

TEST_F(EnvelopeFixture, zeroStageTimesSkipTheirStages)
{
    settings = { 0.0f, 0.0f, 0.0f, 0.6f, 0.1f, false };
    auto out = play(-1, 10);
    EXPECT_EQ(out[0], 0.6f); // no attack and no decay: straight to the sustain level

    synth.getVoice(0).noteStopped(false);
    settings = { 0.0f, 0.0f, 0.1f, 0.6f, 0.1f, false };
    out = play(-1, 10);
    EXPECT_NEAR(out[0], 1.0f, 1.0e-3f); // no attack: starts at full level and decays
}

TEST_F(EnvelopeFixture, holdKeepsTheSustainLevelForTheHoldTime)
{
    const int holdSamples = 24000;
    const int attackSamples = 480;

    // Released after 0.1 s: sustain until 0.5 s have been spent in the sustain stage, then release.
    settings = { 0.01f, 0.5f, 0.0f, 0.8f, 0.1f, false };
    auto out = play(4800, 40000);
    EXPECT_EQ(out[4800 + 100], 0.8f);
    EXPECT_EQ(out[(size_t) (attackSamples + holdSamples - 2)], 0.8f);
    EXPECT_LT(out[(size_t) (attackSamples + holdSamples + 10)], 0.8f);
    EXPECT_NEAR(firstAtOrBelow(out, attackSamples, 0.0f), attackSamples + holdSamples + 4800, 3);

    // Released during the attack: jumps to the sustain level at once and holds it for 0.5 s.
    ConstantSynth other { 1 };
    other.prepare(2, block, rate);
    out = renderChannel0(other,
                         { { 0, noteOn(60) }, { 240, noteOff(60) } },
                         30000,
                         block,
                         [&] { applyEnvelope(other, settings); });
    EXPECT_EQ(out[240], 0.8f);
    EXPECT_EQ(out[(size_t) (240 + holdSamples - 2)], 0.8f);
    EXPECT_LT(out[(size_t) (240 + holdSamples + 10)], 0.8f);
}

TEST(Envelope, voiceStoppedWithoutTailOffRestartsItsAttackFromItsLevel)
{
    ConstantSynth synth { 1 };
    synth.prepare(2, block, rate);
    applyEnvelope(synth, { 0.1f, 0.0f, 1.0f, 1.0f, 0.1f, false });

    auto out = renderChannel0(synth, { { 0, noteOn(60) } }, 2400, block);
    const auto reached = out.back();
    EXPECT_NEAR(reached, 0.5f, 0.01f);

    auto& voice = synth.getVoice(0);
    voice.noteStopped(false);
    EXPECT_FALSE(voice.isActive());

    out = renderChannel0(synth, { { 0, noteOn(62) } }, 4, block);
    EXPECT_NEAR(out[0], reached + 1.0f / 4800.0f, 1.0e-5f);
}

TEST(Envelope, emptyBlockDoesNotAdvanceTheEnvelope)
{
    ConstantVoice voice;
    voice.setCurrentSampleRate(rate);
    voice.envelope.recalculateRates();
    voice.setCurrentNote(juce::MPENote(1, 60, juce::MPEValue::from7BitInt(100), {}, {}, {}));
    voice.noteStarted();

    juce::AudioBuffer<float> buffer(2, 16);
    voice.renderNextBlock(buffer, 8, 0);
    EXPECT_EQ(voice.envelope.getLevel(), 0.0f);
    EXPECT_TRUE(voice.isActive());

    voice.renderNextBlock(buffer, 0, 16);
    EXPECT_GT(voice.envelope.getLevel(), 0.0f);
}
