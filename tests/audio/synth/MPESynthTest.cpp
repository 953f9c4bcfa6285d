/*
 * Drives the synthesiser with timed MIDI and checks which voice takes a note, where a block is cut
 * and what reaches the buffer. Apart from two tests on TestSynth, the voices give a raw signal of
 * 1.0, so with a flat envelope a rendered sample equals the number of sounding voices. The usual
 * order is prepare(), then the envelope settings, then one or more renders, with voice state
 * carried from one render to the next. The allocation tests finish their setup before the counter
 * exists, so only rendering and stealing are measured.
 */
#include "audio/synth/TestSynth.h"
#include "tests/audio/synth/SynthTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Kesh::Audio;
using namespace Kesh::Audio::Testing;

namespace
{
constexpr double rate = 48000.0;

// Records the sub-blocks the base cuts a block into.
class RecordingSynth : public ConstantSynth
{
public:
    using ConstantSynth::ConstantSynth;

    // Notes the piece first and then lets the base render it. The list is never cleared, so a
    // second render would append to it.
    void renderNextSubBlock(juce::AudioBuffer<float>& output, int start, int n) override
    {
        subBlocks.emplace_back(start, n);
        ConstantSynth::renderNextSubBlock(output, start, n);
    }

    std::vector<std::pair<int, int>> subBlocks;
};

// Every voice sounds 1.0 at once and holds it, with a long release so released voices stay busy.
void makeFlat(ConstantSynth& synth, float release = 1.0f)
{
    // Zero attack and decay put a note at sustain 1.0 from its first sample. The default release
    // lasts 48000 samples at 48 kHz, far beyond the 64 that renderOnce() renders by default.
    applyEnvelope(synth, { 0.0f, 0.0f, 0.0f, 1.0f, release, false });
}

// Positions count from 0 in each call, and a message at or beyond numSamples is left out. Up to
// 512 samples are rendered as a single block.
void renderOnce(ConstantSynth& synth, std::vector<TimedMessage> messages, int numSamples = 64)
{
    renderChannel0(synth, messages, numSamples, 512);
}

// Gives the index of the first active voice with this note and channel, or -1 if there is none. A
// released voice still counts until its release has ended.
int voicePlaying(const ConstantSynth& synth, int note, int channel = 1)
{
    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        const auto& voiceNote = synth.getVoice(i).getCurrentNote();
        if (synth.getVoice(i).isActive() && voiceNote.initialNote == note && voiceNote.midiChannel == channel)
            return i;
    }
    return -1;
}
} // namespace

TEST(MPESynth, noteOnTakesTheFirstFreeVoiceAndNoteOffReleasesIt)
{
    ConstantSynth synth { 4 };
    synth.prepare(2, 512, rate);
    applyEnvelope(synth, { 0.0f, 0.0f, 0.0f, 1.0f, 0.001f, false });

    renderOnce(synth, { { 0, noteOn(60) }, { 0, noteOn(64) } });
    EXPECT_EQ(voicePlaying(synth, 60), 0);
    EXPECT_EQ(voicePlaying(synth, 64), 1);
    EXPECT_LT(synth.getVoice(0).getNoteOnOrder(), synth.getVoice(1).getNoteOnOrder());

    renderOnce(synth, { { 0, noteOff(60) } }, 512);
    EXPECT_FALSE(synth.getVoice(0).isActive()); // 48 samples of release, then freed
    EXPECT_EQ(voicePlaying(synth, 64), 1);

    renderOnce(synth, { { 0, noteOn(67) } });
    EXPECT_EQ(voicePlaying(synth, 67), 0);
}

// The stealing rules, seen through MIDI: four voices, all busy, a fifth note arrives.
struct StealCase
{
    const char* name;
    std::vector<TimedMessage> before; // makes every voice busy
    juce::MidiMessage newNote;
    // Index of the voice to be taken. Notes fill a fresh synth from voice 0 upwards, so the nth
    // note-on of before, counted from 0, sits in voice n.
    int expectedVoice;
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of raw
// bytes.
void PrintTo(const StealCase& c, std::ostream* os) { *os << c.name; }

class StealingThroughMidi : public ::testing::TestWithParam<StealCase>
{
};

TEST_P(StealingThroughMidi, reusesTheRuleVoice)
{
    const auto& c = GetParam();
    ConstantSynth synth { 4 };
    synth.prepare(2, 512, rate);
    makeFlat(synth);

    renderOnce(synth, c.before);
    // Released and sustained voices must still be active, or the new note would take a free voice
    // and no stealing would happen.
    ASSERT_EQ(synth.getNumActiveVoices(), 4);

    renderOnce(synth, { { 0, c.newNote } });
    const auto& note = synth.getVoice(c.expectedVoice).getCurrentNote();
    EXPECT_EQ(note.initialNote, c.newNote.getNoteNumber());
    // The channel tells the new note from the old one when both have the same pitch: in
    // samePitchWinsOverReleased voice 2 already held 64, on channel 1.
    EXPECT_EQ(note.midiChannel, c.newNote.getChannel());
}

// The cases set one rule against another. With 64 released before 62, voice 1 is taken, because
// age counts from the note-on and not from the release. With the pedal down, the lifted 64 in
// voice 2 goes before the older held 62. In the last case voices 0 and 1 are the oldest but hold
// the lowest and highest notes, 60 and 72, so voice 2 goes.
INSTANTIATE_TEST_SUITE_P(
    MPESynth,
    StealingThroughMidi,
    ::testing::Values(
        // Voices 0..3 start 60, 62, 64, 72; 62 is released.
        StealCase { "samePitchWinsOverReleased",
                    { { 0, noteOn(60) }, { 1, noteOn(62) }, { 2, noteOn(64) }, { 3, noteOn(72) }, { 4, noteOff(62) } },
                    noteOn(64, 2),
                    2 },
        StealCase { "oldestReleasedUnprotected",
                    { { 0, noteOn(60) }, { 1, noteOn(62) }, { 2, noteOn(64) }, { 3, noteOn(72) }, { 4, noteOff(64) }, { 5, noteOff(62) } },
                    noteOn(70),
                    1 },
        StealCase { "sustainedBeforeHeld",
                    { { 0, noteOn(60) },
                      { 1, noteOn(62) },
                      { 2, noteOn(64) },
                      { 3, noteOn(72) },
                      { 4, juce::MidiMessage::controllerEvent(1, 64, 127) },
                      { 5, noteOff(64) } },
                    noteOn(70),
                    2 },
        StealCase { "oldestUnprotectedHeld",
                    { { 0, noteOn(60) }, { 1, noteOn(62) }, { 2, noteOn(64) }, { 3, noteOn(72) } },
                    noteOn(70),
                    1 },
        StealCase { "lowestAndHighestAreKeptThoughOldest",
                    { { 0, noteOn(60) }, { 1, noteOn(72) }, { 2, noteOn(62) }, { 3, noteOn(65) } },
                    noteOn(70),
                    2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MPESynth, protectedVoicesAreStolenLastHighestFirst)
{
    ConstantSynth two { 2 };
    two.prepare(2, 512, rate);
    makeFlat(two);
    renderOnce(two, { { 0, noteOn(60) }, { 0, noteOn(72) } });
    renderOnce(two, { { 0, noteOn(70) } });
    EXPECT_EQ(voicePlaying(two, 70), 1); // top goes before low

    // A single held note is both lowest and highest: it is stolen as the lowest.
    ConstantSynth one { 1 };
    one.prepare(2, 512, rate);
    makeFlat(one);
    renderOnce(one, { { 0, noteOn(60) } });
    renderOnce(one, { { 0, noteOn(70) } });
    EXPECT_EQ(voicePlaying(one, 70), 0);
}

TEST(MPESynth, withoutStealingOrVoicesANewNoteIsDropped)
{
    ConstantSynth synth { 1 };
    synth.shouldStealVoices = false;
    synth.prepare(2, 512, rate);
    makeFlat(synth);
    renderOnce(synth, { { 0, noteOn(60) }, { 10, noteOn(70) } });
    EXPECT_EQ(voicePlaying(synth, 60), 0);
    EXPECT_EQ(voicePlaying(synth, 70), -1);

    ConstantSynth none { 0 };
    none.prepare(2, 64, rate);
    juce::AudioBuffer<float> buffer(2, 64);
    buffer.clear();
    // A non-zero sample shows that render() clears the buffer even with no voice to write to it.
    buffer.setSample(0, 3, 0.5f);
    juce::MidiBuffer midi;
    midi.addEvent(noteOn(60), 0);
    none.render(buffer, midi);
    EXPECT_EQ(none.getNumVoices(), 0);
    EXPECT_EQ(buffer.getMagnitude(0, 64), 0.0f);
}

TEST(MPESynth, pitchBendMovesEverySoundingVoice)
{
    TestSynth synth { 4, false };
    synth.prepare(2, 512, rate);

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    midi.addEvent(noteOn(60), 0);
    midi.addEvent(noteOn(64, 2), 0);
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 16383), 100);
    synth.render(buffer, midi);

    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(synth.getVoice(i).getCurrentNote().totalPitchbendInSemitones, 12.0) << i;

    // The voice on channel 2 follows the bend sent on channel 1: an octave up (increment doubled).
    const auto expected = 440.0 * std::pow(2.0, (64.0 + 12.0) / 12.0 - 5.75) * juce::MathConstants<double>::twoPi / rate;
    // Note 69 gives 440 Hz because 69 / 12 is 5.75. Here 76 / 12 - 5.75 is about 0.583, so the
    // pitch is about 659.26 Hz, or 0.0863 radians per sample at 48 kHz.
    EXPECT_NEAR(synth.getVoice(1).getOscillator().increment, expected, 1.0e-6);
}

// Sub-block cutting: a first sub-block may be as short as one sample, later ones end at an event
// only 32 or more samples after their start.
struct SubBlockCase
{
    const char* name;
    std::vector<int> eventPositions;
    std::vector<std::pair<int, int>> expected;
};

void PrintTo(const SubBlockCase& c, std::ostream* os) { *os << c.name; }

class SubBlocks : public ::testing::TestWithParam<SubBlockCase>
{
};

TEST_P(SubBlocks, areCutAtEvents)
{
    const auto& c = GetParam();
    RecordingSynth synth { 8 };
    synth.prepare(2, 512, rate);
    makeFlat(synth);

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    int note = 60;
    for (auto position : c.eventPositions)
        midi.addEvent(noteOn(note++), position);

    // The buffer is as long as the prepared block, so cuts come from events alone and not from the
    // splitting of overlong renders.
    synth.render(buffer, midi);
    EXPECT_EQ(synth.subBlocks, c.expected);
}

// After the cut at 100, an event at 110 is only 10 samples in, under the minimum of 32, so no cut
// is made and its note starts at 100. One at 140 is 40 samples in and cuts the rest into 40 and
// 372.
INSTANTIATE_TEST_SUITE_P(MPESynth,
                         SubBlocks,
                         ::testing::Values(SubBlockCase { "noEvents", {}, { { 0, 512 } } },
                                           SubBlockCase { "twoAtOnePositionMakeNoEmptyBlock", { 100, 100 }, { { 0, 100 }, { 100, 412 } } },
                                           SubBlockCase { "eventTenSamplesIntoALaterBlockMovesToItsStart", { 100, 110 }, { { 0, 100 }, { 100, 412 } } },
                                           SubBlockCase { "eventFortySamplesIntoALaterBlockCutsIt", { 100, 140 }, { { 0, 100 }, { 100, 40 }, { 140, 372 } } },
                                           SubBlockCase { "firstBlockMayBeOneSample", { 1 }, { { 0, 1 }, { 1, 511 } } }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MPESynth, renderedRangeReplacesTheBufferContents)
{
    ConstantSynth synth { 2 };
    synth.prepare(2, 512, rate);
    makeFlat(synth);

    juce::AudioBuffer<float> buffer(2, 512);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.25f, 512);

    juce::MidiBuffer midi;
    midi.addEvent(noteOn(60), 200);
    synth.render(buffer, midi);

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ(buffer.getMagnitude(c, 0, 200), 0.0f) << "silence before the note, not the old contents";
        // Equal minimum and maximum prove that every sample in the range is 1.0; mixing into the
        // old contents would give 1.25.
        EXPECT_EQ(buffer.findMinMax(c, 200, 312), juce::Range<float>(1.0f, 1.0f)) << "one voice, not added to 0.25";
    }
}

TEST(MPESynth, renderLongerThanThePreparedBlockRendersEverySampleInPieces)
{
    ConstantSynth synth { 3 };
    synth.prepare(2, 64, rate);
    makeFlat(synth);

    juce::AudioBuffer<float> buffer(2, 1000);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent(noteOn(60), 0);
    midi.addEvent(noteOn(62), 0);
    // Position 500 is no multiple of 64, so this note can't rely on a boundary between prepared
    // blocks and must still start on its exact sample.
    midi.addEvent(noteOn(64), 500);
    synth.render(buffer, midi);

    EXPECT_EQ(synth.getMixBuffer().getNumSamples(), 64);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ(buffer.findMinMax(c, 0, 500), juce::Range<float>(2.0f, 2.0f));
        EXPECT_EQ(buffer.findMinMax(c, 500, 500), juce::Range<float>(3.0f, 3.0f));
    }
}

TEST(MPESynth, controllersAreStoredScaled)
{
    ConstantSynth synth { 1 };
    synth.prepare(2, 64, rate);
    // Values are kept by controller number, whatever the channel, and divided by 127; 64 gives
    // about 0.504.
    renderOnce(synth, { { 0, juce::MidiMessage::controllerEvent(3, 74, 127) }, { 1, juce::MidiMessage::controllerEvent(1, 1, 64) } });
    EXPECT_FLOAT_EQ(synth.getControllerValue(74), 1.0f);
    EXPECT_FLOAT_EQ(synth.getControllerValue(1), 64.0f / 127.0f);
    EXPECT_EQ(synth.getControllerValue(2), 0.0f);
}

TEST(MPESynth, preparingAgainSilencesEveryVoice)
{
    ConstantSynth synth { 2 };
    synth.prepare(2, 64, rate);
    makeFlat(synth);
    renderOnce(synth, { { 0, noteOn(60) } });
    ASSERT_EQ(synth.getNumActiveVoices(), 1);

    synth.prepare(2, 128, 44100.0);
    EXPECT_EQ(synth.getNumActiveVoices(), 0);
    EXPECT_EQ(synth.getVoice(0).envelope.getSampleRate(), 44100.0);
    EXPECT_EQ(synth.getMixBuffer().getNumSamples(), 128);
}

TEST(MPESynthAllocation, renderingAndStealingAllocateNothing)
{
    KESH_REQUIRE_ALLOCATION_HOOK();

    ConstantSynth synth { 8 };
    synth.prepare(2, 512, rate);
    makeFlat(synth);
    // These fill voices 0 to 7 in order, which leaves voice 1 as the oldest that holds neither the
    // lowest nor the highest note.
    renderOnce(synth, { { 0, noteOn(60) }, { 0, noteOn(62) }, { 0, noteOn(64) }, { 0, noteOn(65) },
                        { 0, noteOn(67) }, { 0, noteOn(69) }, { 0, noteOn(71) }, { 0, noteOn(72) } });
    ASSERT_EQ(synth.getNumActiveVoices(), 8);

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer emptyMidi;
    const auto stolenNote = juce::MPENote(2, 80, juce::MPEValue::from7BitInt(90), {}, {}, {});

    // Counting starts here, after the buffer, the empty MIDI buffer and the note have been built,
    // so their memory is not counted.
    Kesh::Testing::AllocationCounter counter;
    for (int i = 0; i < 20; ++i)
    {
        makeFlat(synth);
        synth.render(buffer, emptyMidi);
    }
    synth.noteAdded(stolenNote); // every voice busy: goes through the stealer
    synth.render(buffer, emptyMidi);
    EXPECT_EQ(counter.getAllocations(), 0);
    EXPECT_EQ(voicePlaying(synth, 80, 2), 1);
}

TEST(MPESynthAllocation, testVoicesRenderWithoutAllocating)
{
    TestSynth synth { 16, true };
    synth.prepare(2, 512, rate);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 16; ++i)
        midi.addEvent(noteOn(48 + i), 0);
    // The note-ons are handled before the counter starts. Clearing the MIDI afterwards keeps the
    // loop from starting the notes again.
    synth.render(buffer, midi);
    midi.clear();

    Kesh::Testing::AllocationCounter counter;
    for (int i = 0; i < 20; ++i)
        synth.render(buffer, midi);
    EXPECT_EQ(counter.getAllocations(), 0);
    EXPECT_EQ(synth.getNumActiveVoices(), 16);
}
