/*
 * Runs the plug-in shell around a small test product and checks what a host sees of it:
 * parameters, name and kind, bypass, audio and bus layouts. The block tests make a processor for
 * one wrapper type, push blocks through it and read the records that preProcess and process left,
 * each with the floating-point status and bypass flags of that moment. Records pile up over
 * blocks, so tests that index them reset numRecords before each further block. The wrapper type
 * decides whether the audio passes through, as in VST3 and LV2, or is handed to process, as in the
 * standalone.
 */
#include "tests/plugin/processor/ShellFixture.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace Kesh::Testing::Shell;
using Kesh::Testing::AllocationCounter;
using Wrapper = juce::AudioProcessor::WrapperType;

// Two bits of the x86 MXCSR: 0x8000 flushes denormal results to zero, 0x0040 treats denormal
// inputs as zero. Both are tested together, so a guard setting one alone would fail.
constexpr unsigned flushToZeroBits = 0x8040;

// JUCE leaves the samples of a new buffer undefined, so callers should judge the records and the
// state, not the audio.
void runBlock(juce::AudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
}

TEST(ProcessorChain, HostSeesTheStateListAsForwardingParametersWithGroupedIdsAndNames)
{
    auto processor = makeProcessor(juce::AudioProcessor::wrapperType_Undefined);

    struct Expected
    {
        const char* id;
        const char* name;
    };
    // In host order, which is also the index order: the list's own parameters first, then those of
    // the child list. The child's name "OSC 1" is joined in front of both id and name, with a
    // hyphen for each space in the id.
    const Expected expected[] = { { "Gain", "Gain" }, { "Mode", "Mode" }, { "OSC-1-Enable", "OSC 1 Enable" }, { "OSC-1-Level", "OSC 1 Level" } };

    const auto& parameters = processor->getParameters();
    ASSERT_EQ(parameters.size(), (int) std::size(expected));
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* hosted = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameters[i]);
        ASSERT_NE(hosted, nullptr) << "host ids come only from AudioProcessorParameterWithID";
        EXPECT_EQ(hosted->getParameterID(), expected[i].id);
        EXPECT_EQ(hosted->getName(100), expected[i].name);
        EXPECT_EQ(hosted->getParameterIndex(), i);
    }

    const auto groups = processor->getParameterTree().getSubgroups(false);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]->getID(), "OSC-1");
    EXPECT_EQ(groups[0]->getName(), "OSC 1");
    const auto grouped = groups[0]->getParameters(false);
    ASSERT_EQ(grouped.size(), 2);
    EXPECT_EQ(grouped[0], parameters[2]);
    EXPECT_EQ(grouped[1], parameters[3]);

    // Bypass is reached only through the bypass query.
    auto* bypass = processor->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    EXPECT_EQ(bypass, processor->testState().bypass.parameter);
    EXPECT_FALSE(parameters.contains(bypass));
    EXPECT_EQ(processor->getStateParams(), &processor->testState().params);
    EXPECT_EQ(processor->testState().processor, processor.get());
}

TEST(ProcessorChain, DeliverableFollowsTheWrapperThatMadeTheProcessor)
{
    struct Case
    {
        Wrapper type;
        const char* name;
        bool midiEffect;
        bool cache;
    };
    // Undefined stands for the standalone program, so it must agree with the Standalone row; VST3
    // and LV2 must agree with each other.
    for (const auto& c : { Case { juce::AudioProcessor::wrapperType_Undefined, "Velorin-Arp", false, false },
                           Case { juce::AudioProcessor::wrapperType_Standalone, "Velorin-Arp", false, false },
                           Case { juce::AudioProcessor::wrapperType_VST3, "Velorin-Arp MIDI", true, true },
                           Case { juce::AudioProcessor::wrapperType_LV2, "Velorin-Arp MIDI", true, true } })
    {
        SCOPED_TRACE(juce::AudioProcessor::getWrapperTypeDescription(c.type));
        auto processor = makeProcessor(c.type);
        EXPECT_EQ(processor->getName(), c.name);
        EXPECT_EQ(processor->isMidiEffect(), c.midiEffect);
        EXPECT_EQ(processor->usesStateCache(), c.cache);
        EXPECT_TRUE(processor->acceptsMidi());
        EXPECT_FALSE(processor->producesMidi());
        EXPECT_FALSE(processor->getProgramName(0).isEmpty());
    }
}

TEST(ProcessorChain, BypassLatchesAtOneHalfAndFlagsOnlyTheBlockOfTheChange)
{
    auto processor = makeProcessor(juce::AudioProcessor::wrapperType_Undefined);
    auto* bypass = processor->getBypassParameter();

    struct Case
    {
        float value;
        bool bypassed;
        bool changed;
    };
    // The order matters, as changed compares with the row before: 0.5 switches on, a second 0.5
    // reports no change, 0.4999 falls below one half and switches off. The first row expects no
    // change because a new processor starts unbypassed.
    const Case cases[] = { { 0.0f, false, false }, { 0.5f, true, true }, { 0.5f, true, false }, { 0.4999f, false, true },
                           { 0.4999f, false, false }, { 1.0f, true, true }, { 0.0f, false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        bypass->setValue(c.value);
        processor->numRecords = 0;
        runBlock(*processor);
        EXPECT_EQ(processor->testState().bypassed, c.bypassed);
        EXPECT_EQ(processor->testState().bypassChanged, c.changed);
        // Latched before the hooks run.
        ASSERT_EQ(processor->numRecords, 2);
        EXPECT_EQ(processor->records[0].bypassed, c.bypassed);
        EXPECT_EQ(processor->records[0].bypassChanged, c.changed);
    }
}

TEST(ProcessorChain, BlockRunsPreProcessThenProcessUnderTheDenormalGuardAndRestoresTheStatus)
{
#if ! defined(__SSE__)
    GTEST_SKIP() << "reads the x86 control and status word";
#endif
    auto processor = makeProcessor(juce::AudioProcessor::wrapperType_Undefined);
    const auto before = readFpStatus();
    ASSERT_EQ(before & flushToZeroBits, 0) << "the test thread starts without flush-to-zero";

    // Rounding toward zero with every exception masked: something process would never leave.
    processor->statusToLeave = 0x7f80;
    runBlock(*processor);

    ASSERT_EQ(processor->numRecords, 2);
    EXPECT_EQ(processor->records[0].step, Step::preProcess);
    EXPECT_EQ(processor->records[1].step, Step::process);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(processor->records[i].fpStatus & flushToZeroBits, flushToZeroBits);
    // The whole word is compared: clearing only the flush bits would leave the changed rounding
    // behind in the host's thread.
    EXPECT_EQ(readFpStatus(), before);
}

TEST(ProcessorChain, AHostThatSetsFlushToZeroItselfGetsItsStatusBackUnchanged)
{
#if ! defined(__SSE__)
    GTEST_SKIP() << "reads the x86 control and status word";
#endif
    auto processor = makeProcessor(juce::AudioProcessor::wrapperType_Undefined);
    const auto original = readFpStatus();
    // 0 makes process leave the status alone. The other value is 0xffc0, with the flush bits on as
    // the host had them but the rounding changed, so looking at those bits alone would not reveal
    // that a restore is due.
    for (const auto leave : { 0u, 0x7f80u | flushToZeroBits })
    {
        SCOPED_TRACE(leave);
        writeFpStatus(original | flushToZeroBits);
        processor->numRecords = 0;
        processor->statusToLeave = leave;
        runBlock(*processor);
        const auto after = readFpStatus();
        // The thread's own status goes back before the first ASSERT, which may return and would
        // otherwise leave flush-to-zero on for later tests.
        writeFpStatus(original);
        ASSERT_EQ(processor->numRecords, 2);
        EXPECT_EQ(processor->records[1].fpStatus & flushToZeroBits, flushToZeroBits);
        EXPECT_EQ(after, original | flushToZeroBits);
    }
}

// JUCE's LV2 wrapper would set an offered bypass parameter in every block, under its listeners'
// lock; the LV2 plug-in offers none and follows the host's "enabled" port instead: JUCE then calls
// processBlock while it is on and processBlockBypassed while it is off.
TEST(ProcessorChain, TheLv2PluginOffersNoBypassParameterAndFollowsTheEnabledPort)
{
    auto processor = makeProcessor(juce::AudioProcessor::wrapperType_LV2);
    EXPECT_EQ(processor->getBypassParameter(), nullptr);
    // The state keeps its bypass parameter even though the host is not offered it, so the value is
    // read there.
    const auto* bypass = static_cast<juce::AudioProcessorParameter*>(processor->testState().bypass.parameter);

    struct Case
    {
        bool enabled;
        bool bypassed;
        bool changed;
    };
    const Case cases[] = { { true, false, false }, { false, true, true }, { false, true, false }, { true, false, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.enabled);
        juce::AudioBuffer<float> buffer(2, 64);
        // The channels carry 0.25 and 0.5, so a swap would show as well as a cleared block.
        for (int channel = 0; channel < 2; ++channel)
            buffer.getWritePointer(channel)[10] = 0.25f * (float) (channel + 1);
        juce::MidiBuffer midi;
        processor->numRecords = 0;
        if (c.enabled)
            processor->processBlock(buffer, midi);
        else
            processor->processBlockBypassed(buffer, midi);

        ASSERT_EQ(processor->numRecords, 2);
        EXPECT_EQ(processor->records[0].bypassed, c.bypassed);
        EXPECT_EQ(processor->records[0].bypassChanged, c.changed);
        // The port drives the parameter: 1 while disabled, 0 while enabled.
        EXPECT_EQ(bypass->getValue(), c.bypassed ? 1.0f : 0.0f);
        // A bypassed MIDI effect still hands on its audio.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ(buffer.getSample(channel, 10), 0.25f * (float) (channel + 1));
    }

    // The other plug-in format offers the parameter.
    EXPECT_NE(makeProcessor(juce::AudioProcessor::wrapperType_VST3)->getBypassParameter(), nullptr);
}

TEST(ProcessorChain, ProcessorWithoutStateStillRunsItsHooks)
{
    // process adds the current pre count, which makes the total depend on order: after two blocks
    // it is 1 + 2 = 3, while process before preProcess would give 0 + 1 = 1.
    struct Bare : ProcessorBase
    {
        void preProcess() override { ++pre; }
        void process(juce::AudioBuffer<float>&, juce::MidiBuffer&) override { processed += pre; }
        int pre = 0;
        int processed = 0;
    };
    Bare bare;
    runBlock(bare);
    runBlock(bare);
    EXPECT_EQ(bare.pre, 2);
    EXPECT_EQ(bare.processed, 1 + 2);
    EXPECT_EQ(bare.getBypassParameter(), nullptr);
    EXPECT_EQ(bare.getStateParams(), nullptr);

    // No state: nothing to give, the block stays as it was.
    juce::MemoryBlock block("keep", 4);
    bare.getStateInformation(block);
    EXPECT_EQ(block, juce::MemoryBlock("keep", 4));
}

TEST(ProcessorChain, ThePluginPassesItsAudioThroughUnchangedAndTheStandaloneHandsItToProcess)
{
    // A product that clears and writes its block, as a synthesiser does.
    struct Writing : TestProcessor
    {
        void process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
        {
            TestProcessor::process(buffer, midi);
            channelsSeen = buffer.getNumChannels();
            samplesSeen = buffer.getNumSamples();
            // For a plug-in the buffer arrives with no channels, so clear and the loop touch
            // nothing; only the sample count is real.
            buffer.clear();
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample(channel, 0, 0.25f);
        }
        int channelsSeen = -1;
        int samplesSeen = -1;
    };

    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        Wrapper type;
        Set input, output;
        bool passesThrough;
    };
    const Case cases[] = {
        { "plug-in, stereo to stereo", juce::AudioProcessor::wrapperType_VST3, Set::stereo(), Set::stereo(), true },
        { "plug-in, mono to stereo", juce::AudioProcessor::wrapperType_LV2, Set::mono(), Set::stereo(), true },
        { "standalone", juce::AudioProcessor::wrapperType_Undefined, Set::stereo(), Set::stereo(), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // AudioProcessor takes its wrapper type from this setting during construction, so it is
        // set just before and put back straight after, lest the next processor inherit it.
        // makeProcessor cannot serve here, as it builds a Deliverable.
        juce::AudioProcessor::setTypeOfNextNewPlugin(c.type);
        Writing processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.input);
        layout.outputBuses.add(c.output);
        ASSERT_TRUE(processor.setBusesLayout(layout));

        constexpr int n = 64;
        juce::AudioBuffer<float> buffer(2, n);
        // The offset of 7 gives the channels different content: sample 0 is sin(0.1) in one and
        // sin(0.8) in the other.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < n; ++i)
                buffer.setSample(channel, i, std::sin(0.1f * (float) (i + 7 * channel + 1)));
        const auto given = buffer;
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);

        EXPECT_EQ(processor.samplesSeen, n);
        if (! c.passesThrough)
        {
            EXPECT_EQ(processor.channelsSeen, 2);
            EXPECT_EQ(buffer.getSample(0, 0), 0.25f);
            continue;
        }
        EXPECT_EQ(processor.channelsSeen, 0);
        const auto inputs = c.input.size();
        // With mono input, channel 1 is no input: the sine put there must come back as silence.
        // With stereo input both channels must return sample for sample.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(buffer.getSample(channel, i), channel < inputs ? given.getSample(channel, i) : 0.0f)
                    << "channel " << channel << ", sample " << i;
    }
}

TEST(ProcessorChain, BlockSequenceAllocatesNothing)
{
    KESH_REQUIRE_ALLOCATION_HOOK();

    auto processor = makeProcessor(juce::AudioProcessor::wrapperType_VST3);
    processor->prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize(1504);
    auto* bypass = processor->getBypassParameter();

    // Counting starts after the processor, its preparation and both buffers, whose allocations are
    // allowed.
    AllocationCounter counter;
    for (int block = 0; block < 200; ++block)
    {
        // On for blocks 0, 3, 6 and so on: each round of three has a switch on, a switch off and a
        // block without change.
        bypass->setValue(block % 3 == 0 ? 1.0f : 0.0f);
        processor->processBlock(buffer, midi);
    }
    EXPECT_EQ(counter.getAllocations(), 0);
    EXPECT_EQ(counter.getDeallocations(), 0);
}

TEST(ProcessorChain, BusLayoutsAreMonoOrStereoButNeverStereoIntoMono)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        juce::Array<Set> inputs;
        juce::Array<Set> outputs;
        bool supported;
    };
    // The output must have at least the channels of the input, and both must be mono or stereo. An
    // empty array means no bus at all, Set::disabled() a bus without channels; both are refused.
    const Case cases[] = {
        { "mono to mono", { Set::mono() }, { Set::mono() }, true },
        { "mono to stereo", { Set::mono() }, { Set::stereo() }, true },
        { "stereo to stereo", { Set::stereo() }, { Set::stereo() }, true },
        { "stereo to mono", { Set::stereo() }, { Set::mono() }, false },
        { "quad in", { Set::quadraphonic() }, { Set::stereo() }, false },
        { "5.1 out", { Set::stereo() }, { Set::create5point1() }, false },
        { "no input bus", {}, { Set::stereo() }, false },
        { "no output bus", { Set::stereo() }, {}, false },
        { "disabled input", { Set::disabled() }, { Set::stereo() }, false },
    };

    ProcessorBase processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        EXPECT_EQ(processor.isBusesLayoutSupported(layout), c.supported) << c.name;
    }
}
} // namespace
