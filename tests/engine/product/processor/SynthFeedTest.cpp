// The standalone program's synthesiser feed: the output notes as audio, the delay's timing, the
// switch-off tail and the level for the meters.
#include "tests/engine/product/processor/ProcessorHarness.h"

#include <cmath>

namespace Kesh::Testing
{
namespace
{
// The sum runs in double so that rounding stays well below the 1e-6 the level test allows. Samples
// 0.3 and 0.4 give sqrt (0.25 / 2), about 0.354. n must be above zero.
float channelRms (const juce::AudioBuffer<float>& audio, int channel, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (double) audio.getSample (channel, i) * audio.getSample (channel, i);
    return (float) std::sqrt (sum / n);
}

// Every block's audio of a run, channel 0, appended.
std::vector<float> renderLeft (ProcessorHarness& harness, juce::int64 end, const std::vector<Event>& input = {})
{
    std::vector<float> samples;
    size_t next = 0;
    // Runs whole blocks only, so an end between two block borders is overshot: 24000 samples at
    // 256 a block make 94 blocks, 24064 samples. harness.now is carried on, so a second call
    // continues where the first stopped.
    while (harness.now < end)
    {
        harness.midi.clear();
        // Takes the events that fall before the end of this block; one exactly on the border waits
        // for the next block. The input must be sorted by position, because next only moves
        // forward.
        while (next < input.size() && input[next].position < harness.now + harness.blockSize)
        {
            const auto& e = input[next++];
            // The buffer wants the offset within the block: an event at 9728 in the block that
            // starts there goes in at 0.
            harness.midi.addEvent (e.bytes.data(), 3, (int) (e.position - harness.now));
        }
        harness.processBlock (harness.blockSize);
        for (int i = 0; i < harness.blockSize; ++i)
            samples.push_back (harness.audio.getSample (0, i));
        harness.now += harness.blockSize;
    }
    return samples;
}

// Loudest absolute sample in [from, to), cut off at the end of the vector. An empty range gives 0.
float peak (const std::vector<float>& samples, size_t from, size_t to)
{
    float result = 0.0f;
    for (auto i = from; i < std::min (to, samples.size()); ++i)
        result = std::max (result, std::abs (samples[i]));
    return result;
}

// Arpeggiator off and one display registered: notes reach the synthesiser as played, and the level
// is measured from the first block on.
struct StandaloneHarness : ProcessorHarness
{
    StandaloneHarness() : ProcessorHarness (Edition::standalone, 256)
    {
        // The processed input goes straight to the synthesiser.
        set (*params().arpActive.parameter, 0);
        state().outputLevel.displays.store (1);
    }
};
} // namespace

TEST (ArpEngineSynth, OutputNotesSoundAndTheLevelIsTheLoudestChannelsRms)
{
    StandaloneHarness harness;
    // The note is never released, so it still sounds in the last block up to 4096, the one left in
    // harness.audio for the comparison.
    harness.runUntil (256, { on (0, 69) });
    harness.runUntil (4096);

    const auto n = harness.blockSize;
    const auto expected = std::max (channelRms (harness.audio, 0, n), channelRms (harness.audio, 1, n));
    EXPECT_GT (expected, 0.01f) << "the note sounds";
    EXPECT_NEAR (harness.state().outputLevel.level.load(), expected, 1e-6f);

    // Without a display nothing is measured.
    harness.state().outputLevel.displays.store (0);
    // No RMS can be negative, so a surviving -1 shows that the block wrote nothing, not even a
    // zero.
    harness.state().outputLevel.level.store (-1.0f);
    harness.runUntil (4096 + 256);
    EXPECT_EQ (harness.state().outputLevel.level.load(), -1.0f);
}

TEST (ArpEngineSynth, EveryBlockHandsTheSoundsUnisonToAllFourOscillators)
{
    StandaloneHarness harness;
    auto& sound = harness.state().synthPreset.params;
    // The second pair differs in both values, so a copy made only once at the start would fail on
    // it. The single amount is expected in both depth and spread.
    for (const auto& [voices, amount] : { std::pair { 2, 0.7f }, std::pair { 1, 0.25f } })
    {
        ProcessorHarness::set (*sound.unison.parameter, (float) voices);
        ProcessorHarness::set (*sound.unisonAmount.parameter, amount);
        harness.runUntil (harness.now + harness.blockSize);
        for (int i = 0; i < Audio::WavetableSynth::OscillatorParams::numOscillators; ++i)
        {
            const auto& copy = *sound.synth.oscillators[i].unison;
            EXPECT_EQ (copy.unison.parameter->get(), voices) << "oscillator " << i;
            EXPECT_FLOAT_EQ (copy.unisonDepth.parameter->get(), amount) << "oscillator " << i;
            EXPECT_FLOAT_EQ (copy.unisonSpread.parameter->get(), amount) << "oscillator " << i;
        }
    }
}

TEST (ArpEngineSynth, MonoBufferGetsTheMidiButNoSynthesiser)
{
    // The last argument asks for one channel.
    ProcessorHarness harness (ProcessorHarness::Edition::standalone, 256, 1);
    ProcessorHarness::set (*harness.params().arpActive.parameter, 0);
    harness.state().outputLevel.displays.store (1);
    // A level of 0.5 is planted so that a measurement of the silent buffer, which would write 0,
    // shows up.
    harness.state().outputLevel.level.store (0.5f);

    EXPECT_EQ (notesOf (harness.runUntil (2048, { on (0, 69) })), std::vector<Event> { on (0, 69) });
    EXPECT_EQ (harness.audio.getMagnitude (0, 256), 0.0f);
    EXPECT_EQ (harness.state().outputLevel.level.load(), 0.5f);
}

TEST (ArpEngineSynth, SwitchingTheSynthesiserOffReleasesItsNotesAndRingsOutToSilence)
{
    StandaloneHarness harness;
    auto& synth = harness.processor->getSynthFeed().getSynth();
    harness.runUntil (4096, { on (0, 60), on (0, 64) });
    ASSERT_EQ (synth.getNumActiveVoices(), 2);

    // Both notes are still held in the input and no note-off follows, so only the switch-off
    // itself can release them.
    ProcessorHarness::set (*harness.state().synthPreset.params.synthEnable.parameter, 0.0f);
    harness.runUntil (4096 + 256);
    EXPECT_GT (harness.audio.getMagnitude (0, 256), 0.0f) << "the release tail still renders";
    // Voices that have already finished are skipped; only those still ringing can tell whether
    // their note was let go.
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (synth.getVoice (i).isActive())
            EXPECT_FALSE (synth.getVoice (i).envelope.isNoteHeld()) << "every tracked note got its note-off";

    harness.runUntil (48000);
    EXPECT_EQ (synth.getNumActiveVoices(), 0);
    // A zero here also shows that measuring went on after the switch-off; otherwise the last
    // audible level would have stayed.
    EXPECT_EQ (harness.state().outputLevel.level.load(), 0.0f);
    EXPECT_EQ (harness.audio.getMagnitude (0, 256), 0.0f);
}

TEST (ArpEngineSynth, SyncedDelayOfAnEighthAt120BpmRepeatsAQuarterSecondLater)
{
    StandaloneHarness harness;
    harness.state().livePatterns.live.transport.bpm.value.store (120.0f);
    auto& delay = harness.state().synthPreset.params.synth.delay;
    ProcessorHarness::set (*delay.mode.parameter, 0);     // "Sync"
    // At 120 BPM a beat lasts 0.5 s, so half a beat is 0.25 s, or 12000 samples at 48 kHz.
    ProcessorHarness::set (*delay.timeSync.parameter, 4); // "1/8": half a beat
    ProcessorHarness::set (*delay.mix.parameter, 1.0f);   // the delayed sound only
    ProcessorHarness::set (*delay.feedback.parameter, 0.0f);

    // Let the mix and time glides settle before the note.
    const juce::int64 start = 9728;
    // 9728 is 38 blocks of 256, so this run stops exactly on start and index 0 of wet is the
    // sample of the note-on.
    renderLeft (harness, start);
    const auto wet = renderLeft (harness, start + 24000, { on ((int) start, 69), off ((int) start + 2000, 69) });

    // Stops ten samples short of the repeat at 12000, to leave room for small differences in the
    // delay's timing.
    EXPECT_LT (peak (wet, 0, 11990), 1e-4f) << "nothing before the repeat";
    // The note is held for 2000 samples, so its repeat covers at least 12000 to 14000.
    EXPECT_GT (peak (wet, 12000, 14000), 0.01f) << "the note 0.25 s later";
}

// The plug-in edition is a MIDI effect: its synthesiser stays silent whatever "Enable-Synth" says,
// however the flag got there (the default, a host's automation, a restored state).
TEST (ArpEngineSynth, PluginEditionNeverRendersWhateverEnableSynthSays)
{
    enum class Source
    {
        byDefault,
        hostAutomation,
        restoredState
    };

    for (const auto source : { Source::byDefault, Source::hostAutomation, Source::restoredState })
    {
        SCOPED_TRACE ((int) source);
        ProcessorHarness harness (ProcessorHarness::Edition::plugin, 256);
        auto& state = harness.state();
        auto& enable = *state.synthPreset.params.synthEnable.parameter;
        ProcessorHarness::set (*harness.params().arpActive.parameter, 0);
        state.outputLevel.displays.store (1);
        state.outputLevel.level.store (0.5f);

        if (source == Source::hostAutomation)
        {
            // Off first, so that switching on is a real change although the flag is on by default.
            ProcessorHarness::set (enable, 0.0f);
            ProcessorHarness::set (enable, 1.0f);
        }
        else if (source == Source::restoredState)
        {
            ProcessorHarness::set (enable, 1.0f);
            juce::MemoryBlock blob;
            harness.processor->getStateInformation (blob);
            // The blob was saved with the flag on. Turning it off now means that only the restore
            // can bring it back.
            ProcessorHarness::set (enable, 0.0f);
            harness.processor->setStateInformation (blob.getData(), (int) blob.getSize());
        }
        // Without this check the silence below could simply come from a flag that is off.
        ASSERT_TRUE (enable.get()) << "the flag itself says on";

        // Silence in, so whatever the block hands on of its input, any sound is the synthesiser's.
        for (int c = 0; c < harness.audio.getNumChannels(); ++c)
            juce::FloatVectorOperations::clear (harness.audio.getWritePointer (c), harness.audio.getNumSamples());
        const auto out = harness.runUntil (8192, { on (0, 69), on (0, 64) });
        EXPECT_EQ (notesOf (out), (std::vector<Event> { on (0, 69), on (0, 64) })) << "the MIDI still passes";
        EXPECT_EQ (harness.audio.getMagnitude (0, harness.blockSize), 0.0f) << "both channels silent";
        EXPECT_EQ (harness.processor->getSynthFeed().getSynth().getNumActiveVoices(), 0);
        EXPECT_EQ (state.outputLevel.level.load(), 0.5f) << "nothing was measured";
    }
}
} // namespace Kesh::Testing
