/*
 * Plays notes through the synthesiser and compares the measured pitch, level or samples with
 * worked-out numbers or with a second render. Most tests build a SynthRig, set parameters on its
 * tree, call renderNote and measure the returned channels by zero crossings, peak or RMS, leaving
 * out the start of the note. A comparison builds a fresh rig for each side, so no note or setting
 * carries over. The vector width limit is the exception: it lives outside the rigs and has to be
 * put back by the test that changes it.
 */
#include "audio/wavetable/TableReader.h"
#include "tests/audio/wavetable/WavetableTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace Kesh::Audio::WavetableSynth::Testing
{
namespace
{
// The expected pitch is tune x 2^((note - 69 + 12 x octave + oscTune + bend) / 12). For note 69
// with octave -1 and oscTune 12 the exponent is 0, which leaves 440 Hz.
struct PitchCase
{
    const char* what;
    int note;
    float tune;
    int octave;
    int oscTune;
    // In semitones. renderNote turns 2.0 into wheel position 16384 and clamps it to 16383, so the
    // top bend lands a hair flat, well inside the tolerance.
    float bend;
    double expected;
};

class VoicePitch : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P(VoicePitch, ARenderedNotePlaysThePitchOfItsNoteTuneOctaveAndBend)
{
    const auto& c = GetParam();
    SynthRig rig;
    rig.enableOscillator(0);
    setPlain(*rig.params.oscillators[0].octave.parameter, (float) c.octave);
    setPlain(*rig.params.oscillators[0].tune.parameter, (float) c.oscTune);
    // The voices get a pointer to this record before each block, so a change made here is in force
    // from the first rendered sample.
    rig.settings.tune = c.tune;

    const auto out = rig.renderNote(c.note, 24000, 127, c.bend);

    // A relative error of 2e-4 is about a third of a cent, or 0.088 Hz at 440 Hz, while a wrong
    // semitone would be off by nearly 6 percent.
    EXPECT_NEAR(zeroCrossingFrequency(out[0]), c.expected, c.expected * 2e-4) << c.what;
    EXPECT_NEAR(zeroCrossingFrequency(out[1]), c.expected, c.expected * 2e-4) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    VoicePitch,
    ::testing::Values(PitchCase { "A4 at 440", 69, 440.0f, 0, 0, 0.0f, 440.0 },
                      PitchCase { "A3 at 440", 57, 440.0f, 0, 0, 0.0f, 220.0 },
                      PitchCase { "A4 at 432", 69, 432.0f, 0, 0, 0.0f, 432.0 },
                      PitchCase { "C4", 60, 440.0f, 0, 0, 0.0f, 261.6255653 },
                      PitchCase { "octave +1", 69, 440.0f, 1, 0, 0.0f, 880.0 },
                      PitchCase { "octave -3", 69, 440.0f, -3, 0, 0.0f, 55.0 },
                      PitchCase { "tune +7", 69, 440.0f, 0, 7, 0.0f, 440.0 * std::pow(2.0, 7.0 / 12.0) },
                      PitchCase { "octave -1, tune +12", 69, 440.0f, -1, 12, 0.0f, 440.0 },
                      PitchCase { "tune -24", 69, 440.0f, 0, -24, 0.0f, 110.0 },
                      PitchCase { "bend +2", 69, 440.0f, 0, 0, 2.0f, 440.0 * std::pow(2.0, 2.0 / 12.0) },
                      PitchCase { "bend -1", 69, 440.0f, 0, 0, -1.0f, 440.0 * std::pow(2.0, -1.0 / 12.0) }));

TEST(WavetableVoice, FrequencyFollowsTheNoteFormula)
{
    // The second argument is the MIDI note and the third an offset in semitones: note 57 lies 12
    // below 69, so the result is halved.
    EXPECT_DOUBLE_EQ(Voice::frequencyOf(440.0, 69, 0.0), 440.0);
    EXPECT_DOUBLE_EQ(Voice::frequencyOf(440.0, 57, 0.0), 220.0);
    EXPECT_NEAR(Voice::frequencyOf(440.0, 69, 12.0), 880.0, 1e-9);
    // The sub takes whole octaves: 440 x 2^-2 = 110.
    EXPECT_NEAR(Voice::subFrequencyOf(440.0, -2), 110.0, 1e-9);
}

TEST(WavetableVoice, TheDefaultSoundIsTheSubOscillatorTwoOctavesDownAtATenth)
{
    SynthRig rig;
    // A new tree: every oscillator off, the filter on at 8000 Hz, the sub at 0 dB two octaves down.
    Params defaults;
    // This record holds pointers, so `defaults` has to live until the render is done. The envelope
    // still comes from the rig's own tree, because beforeBlock reads it there.
    rig.settings = { &defaults.filter, &defaults.oscillators, &defaults.sub, 440.0f };

    const auto out = rig.renderNote(69, 48000);

    EXPECT_NEAR(zeroCrossingFrequency(out[0]), 110.0, 110.0 * 2e-4);
    // The low-pass at 8000 + 110 Hz passes 110 Hz within a fraction of a percent.
    EXPECT_NEAR(peak(out[0], 4800), 0.1f, 0.002f);
    // Skipping 4800 samples, a tenth of a second, keeps the onset out of the peak.
    EXPECT_NEAR(peak(out[1], 4800), 0.1f, 0.002f);
}

TEST(WavetableVoice, TheSubOscillatorPlaysAtItsOctaveAndLevel)
{
    // Frequency is 440 x 2^octave. Level is the base of 0.1 times 10^(db / 20), so -6 dB gives
    // 0.0501 and +3 dB gives 0.141.
    struct Case
    {
        int octave;
        float db;
        double frequency;
        float level;
    };
    for (const auto& c : { Case { -1, 0.0f, 220.0, 0.1f }, Case { 0, -6.0f, 440.0, 0.1f * 0.5011872f }, Case { 1, 3.0f, 880.0, 0.1f * 1.4125376f } })
    {
        SynthRig rig;
        setPlain(*rig.params.sub.subOctave.parameter, (float) c.octave);
        // The plain value of this parameter is a gain, not decibels, so the level is converted
        // before it is normalised.
        rig.params.sub.subVolume.parameter->setValueNotifyingHost(
            rig.params.sub.subVolume.parameter->convertTo0to1(VolumeParameter::gainFromDecibels(c.db)));

        const auto out = rig.renderNote(69, 24000);

        EXPECT_NEAR(zeroCrossingFrequency(out[0]), c.frequency, c.frequency * 2e-4) << c.octave;
        EXPECT_NEAR(peak(out[0], 4800), c.level, c.level * 0.01f) << c.octave;
    }
}

TEST(WavetableVoice, WithEveryOscillatorOffAndTheSubSilentTheVoiceIsSilent)
{
    // The rig's constructor has already set the sub volume to 0 and switched the filter off, so
    // nothing needs setting here.
    SynthRig rig;
    const auto out = rig.renderNote(69, 4800);
    // Compared exactly: even a tiny residue from an idle source would fail.
    EXPECT_EQ(peak(out[0]), 0.0f);
    EXPECT_EQ(peak(out[1]), 0.0f);
}

// The gain is 0.1 + 0.9 x v / 16383, with v the 14-bit velocity.
TEST(WavetableVoice, VelocityScalesTheGainFromATenthToFull)
{
    EXPECT_FLOAT_EQ(Voice::velocityGainOf(16383), 1.0f);
    EXPECT_FLOAT_EQ(Voice::velocityGainOf(0), 0.1f);

    // Each velocity gets a new rig, so that no earlier note is still sounding under the one
    // measured.
    auto levelAt = [](int velocity) {
        SynthRig rig;
        rig.enableOscillator(0);
        return peak(rig.renderNote(69, 9600, velocity)[0], 4800);
    };

    // Dividing by the full-velocity level cancels the table's own level and the panning, which
    // leaves the velocity gain alone.
    const auto full = levelAt(127);
    // Velocity 0 is left out because MIDI treats such a note-on as a note-off.
    for (int velocity : { 1, 32, 64, 100 })
    {
        // The 7-bit velocity is widened the way JUCE does it: 64 becomes 8192, so the expected
        // ratio is about 0.55.
        const auto expected = 0.1f + 0.9f * (float) juce::MPEValue::from7BitInt(velocity).as14BitInt() / 16383.0f;
        EXPECT_NEAR(levelAt(velocity) / full, expected, 1e-4f) << velocity;
    }
}

TEST(WavetableVoice, VoiceVolumeIsAPlainFactor)
{
    SynthRig rig;
    rig.enableOscillator(0);
    const auto full = peak(rig.renderNote(69, 9600)[0], 4800);

    SynthRig quieter;
    quieter.enableOscillator(0);
    auto& volume = *quieter.params.oscillators[0].volume.parameter;
    volume.setValueNotifyingHost(volume.convertTo0to1(0.25f));
    // The expected factor is read back from the parameter, so rounding on the way to the 0 to 1
    // range and back is not charged to the voice.
    EXPECT_NEAR(peak(quieter.renderNote(69, 9600)[0], 4800) / full, volume.get() , 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// Filter

// Gain of the voice at the note's frequency with the filter set up by `setup`, relative to the
// unfiltered voice (a sine table, so the gain at one frequency).
float filterGain(int note, const std::function<void(FilterParams&)>& setup)
{
    SynthRig open;
    open.enableOscillator(0);
    // Only the second half counts, after the onset has settled. For note 69 these 12000 samples
    // hold exactly 110 cycles, so no partial cycle skews the RMS.
    const auto reference = rms(open.renderNote(note, 24000)[0], 12000);

    SynthRig filtered;
    filtered.enableOscillator(0);
    // Enabled before `setup` runs, so a caller only has to set what it wants to vary.
    setPlain(*filtered.params.filter.enable.parameter, 1.0f);
    setup(filtered.params.filter);
    return (float) (rms(filtered.renderNote(note, 24000)[0], 12000) / reference);
}

// The note is 440 Hz. With the cutoff at 220 Hz and resonance 1, s is 2j and the denominator is -3
// + 2j, whose magnitude is sqrt(13); two sections in a row give 1/13, about 0.077.
TEST(WavetableVoiceFilter, FollowsCutoffAndResonance)
{
    auto gainWith = [](float cutoff, float resonance) {
        return filterGain(69, [=](FilterParams& f) {
            // With tracking on, the note's 440 Hz would be added and the cutoff would no longer be
            // the number passed in.
            setPlain(*f.keyTracking.parameter, 0.0f);
            setPlain(*f.cutoff.parameter, cutoff);
            setPlain(*f.resonance.parameter, resonance);
        });
    };

    // Two sections of 1 / (s^2 + s / resonance + 1): at the cutoff each passes `resonance`.
    EXPECT_NEAR(gainWith(440.0f, 1.0f), 1.0f, 0.03f);
    // Two sections at resonance 2 multiply to 2 x 2 = 4.
    EXPECT_NEAR(gainWith(440.0f, 2.0f), 4.0f, 0.15f);
    // An octave above the cutoff: each section passes about 1 / sqrt(13).
    EXPECT_NEAR(gainWith(220.0f, 1.0f), 1.0f / 13.0f, 0.01f);
    // Far below the cutoff the filter is transparent.
    EXPECT_NEAR(gainWith(8000.0f, 1.0f), 1.0f, 0.01f);
    // The lower the cutoff, the less gets through.
    EXPECT_LT(gainWith(110.0f, 1.0f), gainWith(220.0f, 1.0f));
}

TEST(WavetableVoiceFilter, KeyTrackingAddsTheNoteFrequencyToTheCutoff)
{
    const auto tracked = filterGain(69, [](FilterParams& f) {
        setPlain(*f.cutoff.parameter, 100.0f);
        setPlain(*f.keyTracking.parameter, 1.0f);
    });
    const auto fixed = filterGain(69, [](FilterParams& f) {
        // 100 Hz plus the 440 Hz of note 69.
        setPlain(*f.cutoff.parameter, 540.0f);
        setPlain(*f.keyTracking.parameter, 0.0f);
    });
    EXPECT_NEAR(tracked, fixed, 1e-4f);

    // Key tracking is left at its default here, so the 540 Hz below also requires that default to
    // add the whole note frequency.
    SynthRig rig;
    rig.enableOscillator(0);
    setPlain(*rig.params.filter.enable.parameter, 1.0f);
    setPlain(*rig.params.filter.cutoff.parameter, 100.0f);
    // One block is enough for the voice to work out its cutoff; the sound itself is not needed.
    rig.renderNote(69, 512);
    EXPECT_FLOAT_EQ(rig.synth.getVoice(0).getLastCutoff(), 540.0f);
}

TEST(WavetableVoiceFilter, IsBypassedAtTheTopOfTheCutoffRangeEvenWhenEnabled)
{
    SynthRig off;
    // A saw has strong overtones, so a filter that was running would change the samples.
    off.enableOscillator(0, "Basics - Saw.wav");
    const auto dry = off.renderNote(60, 4800);

    SynthRig top;
    top.enableOscillator(0, "Basics - Saw.wav");
    setPlain(*top.params.filter.enable.parameter, 1.0f);
    top.params.filter.cutoff.parameter->setValueNotifyingHost(1.0f);
    // A high resonance makes the settings as far from neutral as possible, so equality can only
    // come from skipping the filter.
    setPlain(*top.params.filter.resonance.parameter, 3.0f);
    // Every sample must be identical. A filter that ran with a very high cutoff would still alter
    // the low bits.
    EXPECT_EQ(top.renderNote(60, 4800), dry);

    SynthRig below;
    below.enableOscillator(0, "Basics - Saw.wav");
    setPlain(*below.params.filter.enable.parameter, 1.0f);
    // Just under the top the filter has to run again, so the bypass may not reach down this far.
    below.params.filter.cutoff.parameter->setValueNotifyingHost(0.99f);
    EXPECT_NE(below.renderNote(60, 4800), dry);
}

TEST(WavetableVoiceFilter, StaysStableWhenKeyTrackingPushesTheCutoffPastNyquist)
{
    for (float resonance : { 0.1f, 1.0f, 3.0f })
    {
        SynthRig rig;
        rig.enableOscillator(0, "Buzzy - Buzz.wav");
        setPlain(*rig.params.filter.enable.parameter, 1.0f);
        setPlain(*rig.params.filter.cutoff.parameter, 11900.0f);
        setPlain(*rig.params.filter.resonance.parameter, resonance);
        // Note 127 is about 12544 Hz. Added to the 11900 Hz cutoff that makes about 24444 Hz,
        // above the 24000 Hz Nyquist limit.
        const auto out = rig.renderNote(127, 24000);
        const auto level = peak(out[0]);
        EXPECT_TRUE(std::isfinite(level)) << resonance;
        // The input peaks below 1; two resonant sections raise it at most resonance^2-fold.
        EXPECT_LT(level, 1.0f + resonance * resonance * 1.5f) << resonance;
    }
}

// Where the machine has AVX2 the filter runs in a rearranged, double-precision form: across the
// cutoff and resonance range, very low cutoffs and strong resonance included, it stays within
// -100 dBFS of the plain float filter.
TEST(WavetableVoiceFilter, TheWideFilterMatchesThePlainOneAcrossItsRange)
{
    struct Case
    {
        float cutoff, resonance;
        int note;
    };
    const Case cases[] = { { 10.0f, 0.1f, 24 }, { 10.0f, 3.0f, 24 }, { 30.0f, 3.0f, 36 },  { 200.0f, 1.0f, 48 },
                           { 2500.0f, 1.6f, 60 }, { 8000.0f, 0.5f, 72 }, { 11000.0f, 3.0f, 96 }, { 11900.0f, 3.0f, 127 } };
    const auto render = [](const Case& c, bool wide) {
        // Set before the rig exists, so the whole render runs under one limit. 256 bits leaves
        // room for the AVX2 form and 128 rules it out.
        limitVectorWidth(wide ? 256 : 128);
        SynthRig rig;
        rig.enableOscillator(0, "Basics - Saw.wav");
        setPlain(*rig.params.filter.enable.parameter, 1.0f);
        setPlain(*rig.params.filter.cutoff.parameter, c.cutoff);
        setPlain(*rig.params.filter.resonance.parameter, c.resonance);
        return rig.renderNote(c.note, 24000);
    };
    for (const auto& c : cases)
    {
        const auto wide = render(c, true);
        const auto plain = render(c, false);
        float difference = 0.0f;
        for (size_t ch = 0; ch < plain.size(); ++ch)
            for (size_t i = 0; i < plain[ch].size(); ++i)
                difference = std::max(difference, std::abs(wide[ch][i] - plain[ch][i]));
        // Without this, two silent renders would count as a match.
        EXPECT_GT(peak(plain[0]), 0.001f) << c.cutoff;
        // 20 x log10(1e-5) is -100 dB relative to full scale.
        EXPECT_LE(difference, 1.0e-5f) << "cutoff " << c.cutoff << " resonance " << c.resonance << " note " << c.note;
    }
    // The limit outlives the rigs, and the last render left it at 128. Tests that run later in
    // this process would otherwise stay on the narrow path.
    limitVectorWidth(512);
}

// ---------------------------------------------------------------------------------------------
// Unison

TEST(WavetableVoiceUnison, FullSpreadDetunesTheCopiesATenthOfASemitoneAndPansThemApart)
{
    SynthRig rig;
    rig.enableOscillator(0);
    auto& unison = *rig.params.oscillators[0].unison;
    setPlain(*unison.unison.parameter, 2.0f);
    setPlain(*unison.unisonSpread.parameter, 1.0f);

    const auto out = rig.renderNote(69, 96000);

    // Copy 0 sounds only on the left, copy 1 only on the right, each at half gain.
    EXPECT_NEAR(zeroCrossingFrequency(out[0], 4800), 440.0 * std::pow(2.0, -0.1 / 12.0), 0.05);
    // The targets are about 437.47 Hz on the left and 442.55 Hz on the right, so 0.05 Hz is fine
    // enough to tell the right detune from a slightly wrong one.
    EXPECT_NEAR(zeroCrossingFrequency(out[1], 4800), 440.0 * std::pow(2.0, 0.1 / 12.0), 0.05);

    SynthRig single;
    single.enableOscillator(0);
    const auto one = single.renderNote(69, 9600);
    // A single centred oscillator reaches each side at 0.7071, a hard-panned copy reaches its own
    // side at 0.5, so the ratio is about 0.707.
    EXPECT_NEAR(peak(out[0], 4800) / peak(one[0], 4800), 0.5f / 0.70710678f, 0.01f);
}

TEST(WavetableVoiceUnison, NoSpreadKeepsBothCopiesCentredAndDetunedByAHundredthOfASemitone)
{
    SynthRig rig;
    rig.enableOscillator(0);
    auto& unison = *rig.params.oscillators[0].unison;
    setPlain(*unison.unison.parameter, 2.0f);
    setPlain(*unison.unisonSpread.parameter, 0.0f);
    const auto out = rig.renderNote(69, 9600);
    // Exact equality holds only if neither copy leans to one side.
    EXPECT_EQ(out[0], out[1]);

    // Over the first few milliseconds the two copies are still in phase: 2 x 0.5 x 0.707.
    SynthRig single;
    single.enableOscillator(0);
    const auto one = single.renderNote(69, 9600);
    // This covers 10 to 20 ms. Copies detuned by 0.01 semitone either way are about 0.5 Hz apart
    // and drift by only a hundredth of a cycle in that time, so their sum still matches a single
    // oscillator.
    for (int n = 480; n < 960; ++n)
        EXPECT_NEAR(out[0][(size_t) n], one[0][(size_t) n], 0.01f);
}

// ---------------------------------------------------------------------------------------------

TEST(WavetableVoice, RenderingAllocatesNothing)
{
    KESH_REQUIRE_ALLOCATION_HOOK();

    // One voice for each of the sixteen notes, so none is stolen at the start.
    SynthRig rig(16);
    for (int i = 0; i < 4; ++i)
    {
        // All four oscillators, unison, sub and filter are switched on, so that their code runs
        // while allocations are counted.
        rig.enableOscillator(i, i % 2 ? "Basics - Saw.wav" : "Hammond - Jazz.wav");
        setPlain(*rig.params.oscillators[i].unison->unison.parameter, 2.0f);
    }
    setPlain(*rig.params.sub.subVolume.parameter, 1.0f);
    setPlain(*rig.params.filter.enable.parameter, 1.0f);
    setPlain(*rig.params.filter.cutoff.parameter, 2000.0f);

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    // Reserved up front, because adding an event inside the counted loop must not grow the buffer.
    midi.ensureSize(4096);

    // Sixteen notes start before counting: JUCE's note list grows when it first holds them.
    for (int i = 0; i < 16; ++i)
        midi.addEvent(juce::MidiMessage::noteOn(1, 40 + i, (juce::uint8) 100), i * 7);
    // Has to come before each render, the first included: it hands the voices their settings and
    // envelope.
    rig.beforeBlock();
    rig.synth.render(buffer, midi);

    std::int64_t allocations = 0;
    {
        Kesh::Testing::AllocationCounter counter;
        for (int block = 0; block < 40; ++block)
        {
            // Cleared first, so each event below is sent in one block only.
            midi.clear();
            if (block == 10)
                midi.addEvent(juce::MidiMessage::pitchWheel(1, 12000), 3);
            if (block == 20)
                midi.addEvent(juce::MidiMessage::noteOff(1, 41), 100);
            if (block == 30)
                midi.addEvent(juce::MidiMessage::noteOn(1, 70, (juce::uint8) 90), 200);
            // Moves the cutoff under sounding notes, which makes the filter take a new setting
            // mid-note.
            if (block == 25)
                setPlain(*rig.params.filter.cutoff.parameter, 900.0f);
            rig.beforeBlock();
            rig.synth.render(buffer, midi);
        }
        // Read while the counter is alive. The expectations wait until after the scope, so nothing
        // they allocate is counted.
        allocations = counter.getAllocations();
    }
    // Sixteen started, note 41 was released and note 70 came in, which must reuse a voice because
    // there is no seventeenth.
    EXPECT_EQ(rig.synth.getNumActiveVoices(), 16);
    EXPECT_EQ(allocations, 0);
    // Guards against passing with a synthesiser that allocates nothing because it plays nothing.
    EXPECT_GT(buffer.getMagnitude(0, 0, blockSize), 0.0f);
}
} // namespace
} // namespace Kesh::Audio::WavetableSynth::Testing
