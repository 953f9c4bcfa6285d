/*
 * Tests what the plug-in holder does between the audio device, the MIDI input and the processor:
 * blocks run by the fake device pass through the holder to a recording processor, whose fields
 * then show what arrived. Other tests fill or read the settings around a holder's life, which
 * plays the part of one run of the program. The spec and the settings are in place before
 * makeHolder, since the holder uses them as it starts. The last test puts the product's own
 * processor in place of the double.
 */
#include "engine/product/processor/Processor.h"
#include "standalone/app/SettingsFiles.h"
#include "tests/standalone/HolderFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MessageLoop.h"

#include <cmath>

namespace
{
using namespace Kesh::Testing;
namespace Keys = Kesh::Standalone::SettingsKeys;

using PluginHolderTest = HolderFixture;

TEST_F(PluginHolderTest, OpensTheDefaultDeviceAndPreparesTheProcessorForIt)
{
    auto holder = makeHolder();
    auto& processor = processorOf(*holder);
    auto& device = deviceOf(*holder);
    // Opening the device has to lead to a single preparation, with the values the device reports
    // rather than those asked of it.
    EXPECT_EQ(processor.prepareCount, 1);
    EXPECT_EQ(processor.preparedRate, device.getCurrentSampleRate());
    EXPECT_EQ(processor.preparedSize, device.getCurrentBufferSizeSamples());
    EXPECT_EQ(holder->getChannelCounts().ins, 2);
    EXPECT_EQ(holder->getChannelCounts().outs, 2);
    EXPECT_TRUE(holder->getFeedbackLoopState().potentialFeedbackLoop);
    EXPECT_TRUE(holder->getFeedbackLoopState().muteInput.load()) << "the input starts muted";
}

TEST_F(PluginHolderTest, MuteInputSilencesTheInputAndSwitchingItOffReachesTheNextBlock)
{
    auto holder = makeHolder();
    auto& processor = processorOf(*holder);
    auto& device = deviceOf(*holder);

    // The device offers 0.5 and 1.5 here, so the zeros below come from the mute and not from an
    // empty input.
    device.runBlock(0.5f);
    ASSERT_EQ(processor.lastInputs.size(), 2u);
    EXPECT_EQ(processor.lastInputs[0], 0.0f);
    EXPECT_EQ(processor.lastInputs[1], 0.0f);

    // The flag is set while the device runs. The unchanged prepareCount below shows that the next
    // block picks it up without the device being reopened.
    holder->getFeedbackLoopState().muteInput = false;
    device.runBlock(0.5f);
    EXPECT_EQ(processor.lastInputs[0], 0.5f);
    EXPECT_EQ(processor.lastInputs[1], 1.5f);
    EXPECT_EQ(processor.prepareCount, 1) << "no device restart";

    holder->getFeedbackLoopState().muteInput = true;
    device.runBlock(0.5f);
    EXPECT_EQ(processor.lastInputs[0], 0.0f);
}

TEST_F(PluginHolderTest, TheProcessorsOutputReachesTheDeviceOutputs)
{
    auto holder = makeHolder();
    auto& out = deviceOf(*holder).runBlock();
    // The double writes 0.25 + c on channel c. The first sample of one channel and the last of the
    // other are read, so a block filled only in part would show.
    EXPECT_EQ(out.getSample(0, 0), 0.25f);
    EXPECT_EQ(out.getSample(1, out.getNumSamples() - 1), 1.25f);
}

TEST_F(PluginHolderTest, MidiFromTheInputCallbackReachesTheProcessorInTheNextBlock)
{
    auto holder = makeHolder();
    auto& processor = processorOf(*holder);
    auto message = juce::MidiMessage::noteOn(3, 60, (juce::uint8) 100);
    // In seconds of JUCE's millisecond counter, the clock live MIDI input is stamped with; the
    // player has to place the message within a block by it.
    message.setTimeStamp(juce::Time::getMillisecondCounterHiRes() * 0.001);
    holder->getPlayer()->handleIncomingMidiMessage(nullptr, message);

    deviceOf(*holder).runBlock();
    ASSERT_EQ(processor.received.size(), 1u);
    EXPECT_TRUE(processor.received[0].message.isNoteOn());
    EXPECT_EQ(processor.received[0].message.getNoteNumber(), 60);

    deviceOf(*holder).runBlock();
    // The double adds to received and never clears it, so a message delivered again would make the
    // size 2.
    EXPECT_EQ(processor.received.size(), 1u) << "each message is delivered once";
}

TEST_F(PluginHolderTest, TheAudioCallbackNeitherAllocatesNorLocks)
{
    KESH_REQUIRE_ALLOCATION_HOOK();
    auto holder = makeHolder();
    auto& device = deviceOf(*holder);
    // One muted and one open block run before the counter exists, so work done only on first use
    // is not counted.
    device.runBlock();
    holder->getFeedbackLoopState().muteInput = false;
    device.runBlock();

    // The buffers the fake device hands over are made before counting starts; blocks longer than
    // the prepared one (a device changing its size without a restart) count as well, muted or not.
    const auto prepared = device.bufferSize;
    // With the default spec these are 128, 256, 8192 and 64 samples: the prepared size, two longer
    // ones and a shorter one.
    const int sizes[] = { prepared, 2 * prepared, 8192, prepared / 2 };
    // As long as the longest block, so each size can use the front of the same memory. The holder
    // is called directly below because runBlock sizes its own buffers and could allocate while
    // counting.
    juce::AudioBuffer<float> in(2, 8192), out(2, 8192);
    AllocationCounter counter;
    for (const auto mute : { false, true })
    {
        holder->getFeedbackLoopState().muteInput = mute;
        for (int i = 0; i < 20; ++i)
            for (const auto size : sizes)
                holder->audioDeviceIOCallbackWithContext(in.getArrayOfReadPointers(), 2, out.getArrayOfWritePointers(), 2, size, {});
    }
    EXPECT_EQ(counter.getAllocations(), 0);
    // The loops make 2 × 20 × 4 = 160 calls, and two blocks ran before them. Had the 256 and 8192
    // sample blocks been dropped, only 82 would have reached the processor.
    EXPECT_GT(processorOf(*holder).blocks, 2 * 20 * 4) << "the longer blocks were played";
}

TEST_F(PluginHolderTest, ADeviceWithoutARateOrBlockSizeLeavesTheProcessorUnpreparedAndTheOutputsSilent)
{
    // Each pair has one unusable value beside a usable one, so each is shown to be enough by
    // itself to keep the processor unprepared.
    for (const auto& [rate, size] : { std::pair { 0.0, 256 }, std::pair { 48000.0, 0 } })
    {
        spec.reportedRate = rate;
        spec.reportedSize = size;
        auto holder = makeHolder();
        auto& processor = processorOf(*holder);
        auto& device = deviceOf(*holder);
        EXPECT_EQ(processor.prepareCount, 0);
        EXPECT_FALSE(holder->getPlayer()->isProcessorPrepared());

        // The device still calls back, with 64 samples of input that is not silent. Its outputs
        // were cleared beforehand, so a magnitude of 0 means nothing audible was written to them.
        auto& out = device.runBlock(0.5f, 64);
        EXPECT_EQ(processor.blocks, 0) << "processBlock is not called";
        EXPECT_EQ(out.getMagnitude(0, 64), 0.0f);
    }
}

TEST_F(PluginHolderTest, ASingleInputDeviceFeedsBothProcessorInputs)
{
    // With one name, open clears the input bits from 1 up, which leaves a single active input.
    spec.inputNames = { "Mono In" };
    auto holder = makeHolder();
    auto& processor = processorOf(*holder);
    const auto layout = holder->getPlayer()->getProcessorChannels();
    // The double accepts an input bus of two channels or none, so the holder has to keep two and
    // fill both from the one it gets.
    EXPECT_EQ(layout.ins, 2) << "the processor takes no one-channel input bus";
    EXPECT_EQ(layout.outs, 2);
    holder->getFeedbackLoopState().muteInput = false;
    deviceOf(*holder).runBlock(0.5f);
    ASSERT_EQ(processor.lastInputs.size(), 2u);
    EXPECT_EQ(processor.lastInputs[0], 0.5f);
    // A real second input would carry 1.5; 0.5 on both sides shows the single channel was used
    // twice.
    EXPECT_EQ(processor.lastInputs[1], 0.5f);
}

TEST_F(PluginHolderTest, ASuspendedProcessorGivesSilence)
{
    auto holder = makeHolder();
    // Suspended after the preparation, so it is the suspension and not a missing prepareToPlay
    // that keeps processBlock from being called.
    holder->getProcessor()->suspendProcessing(true);
    auto& out = deviceOf(*holder).runBlock();
    EXPECT_EQ(out.getMagnitude(0, out.getNumSamples()), 0.0f);
    EXPECT_EQ(processorOf(*holder).blocks, 0);
}

TEST_F(PluginHolderTest, ASavedStateIsRestoredAndTheDefaultStateIsTheOneBeforeIt)
{
    // 11 bytes are the six of the prefix and the five of the word, without the closing zero. The
    // double takes only text with that prefix.
    settings.setValue(Keys::filterState, juce::MemoryBlock("state:saved", 11).toBase64Encoding());
    auto holder = makeHolder();
    auto& processor = processorOf(*holder);
    EXPECT_EQ(processor.stateText, "saved");

    // The state to go back to is the one the processor had before the saved one was put in, which
    // the double starts with as its stateText.
    holder->resetToDefaultState();
    EXPECT_EQ(processor.stateText, "initial");
    EXPECT_EQ(settings.getValue(Keys::filterState), juce::MemoryBlock("state:saved", 11).toBase64Encoding())
        << "the stored state changes only at the next quit";

    processor.stateText = "changed";
    holder->savePluginState();
    juce::MemoryBlock stored;
    ASSERT_TRUE(stored.fromBase64Encoding(settings.getValue(Keys::filterState)));
    EXPECT_EQ(stored.toString(), "state:changed");
}

TEST_F(PluginHolderTest, AFilterStateWhoseLengthDoesNotFitItsTextIsNotDecoded)
{
    // JUCE writes a memory block as its byte count, a dot and six bits per character. These texts
    // claim far more bytes than they hold, a count too large for an int or a negative one, have no
    // dot, or are too short: 3 bytes are 24 bits and need four characters, not two.
    for (const auto* text : { "2000000000.x", "99999999999999.abc", "-5.abcd", "12", "3.ab" })
    {
        settings.setValue(Keys::filterState, text);
        auto holder = makeHolder();
        // Zero restores means setStateInformation was not even called; the unchanged text alone
        // could also mean that the double ignored what it got.
        EXPECT_EQ(processorOf(*holder).restores, 0) << text;
        EXPECT_EQ(processorOf(*holder).stateText, "initial") << text;
    }
}

TEST_F(PluginHolderTest, ShutdownStoresTheDeviceSetupTheMidiInputsAndTheMuteFlag)
{
    midiInputs.add({ "Keys", "seq-1" });
    {
        // The holder lives only in this inner scope, because its destruction is what writes the
        // settings checked below.
        auto holder = makeHolder();
        holder->getFeedbackLoopState().muteInput = false;
    }
    // The fallback tells a key stored with empty text from a key that was never written, which
    // would give "unset".
    EXPECT_EQ(settings.getValue(Keys::audioSetup, "unset"), "") << "no device was chosen yet";

    auto devices = settings.getXmlValue(Keys::midiDevices);
    ASSERT_NE(devices, nullptr);
    EXPECT_TRUE(devices->hasTagName("Tree"));
    ASSERT_EQ(devices->getNumChildElements(), 1);
    auto* device = devices->getChildElement(0);
    EXPECT_TRUE(device->hasTagName("Device"));
    EXPECT_EQ(device->getStringAttribute("id"), "seq-1");
    EXPECT_EQ(device->getStringAttribute("name"), "Keys");
    EXPECT_EQ(device->getStringAttribute("active"), "0");
    EXPECT_EQ(settings.getValue(Keys::shouldMuteInput), "0");

    // The next start reads them back; a device chosen then is stored.
    {
        auto holder = makeHolder();
        EXPECT_FALSE(holder->getFeedbackLoopState().muteInput.load());
        auto& manager = holder->getDeviceManager();
        auto config = manager.getAudioDeviceSetup();
        config.bufferSize = 512;
        // Passing true marks the setup as the user's choice. The device manager gives out a setup
        // to store only after such a choice, which is why the first run stored none.
        EXPECT_EQ(manager.setAudioDeviceSetup(config, true), "");
    }
    auto setup = settings.getXmlValue(Keys::audioSetup);
    ASSERT_NE(setup, nullptr);
    EXPECT_TRUE(setup->hasTagName("DEVICESETUP"));
    EXPECT_EQ(setup->getStringAttribute("deviceType"), "Fake");
    EXPECT_EQ(setup->getIntAttribute("audioDeviceBufferSize"), 512);
}

TEST_F(PluginHolderTest, AMidiInputTickedInTheDialogIsEnabledAgainAtTheNextStart)
{
    midiInputs.add({ "Keys", "seq-1" });
    midiInputs.add({ "Pads", "seq-2" });
    {
        auto holder = makeHolder();
        EXPECT_TRUE(enabled.empty()) << "nothing is enabled on a first start";
        holder->setMidiInputActive("seq-2", true);
    }
    // Drops what the first holder and the tick recorded, so the map holds only what the second
    // start asks for.
    enabled.clear();
    auto holder = makeHolder();
    // The size is checked before the lookup below, since operator[] on a map adds a missing key.
    EXPECT_EQ(enabled.size(), 1u);
    EXPECT_TRUE(enabled["seq-2"]);
    ASSERT_EQ(holder->getMidiDevices().devices.size(), 2u);
    EXPECT_TRUE(holder->getMidiDevices().devices[1].active);
}

TEST_F(PluginHolderTest, AnActiveSavedInputThatHasGoneIsSwitchedOffAndKept)
{
    settings.setValue(Keys::midiDevices, "<Tree><Device id=\"gone\" name=\"Old\" active=\"1\"/></Tree>");
    midiInputs.add({ "Keys", "seq-1" });
    auto holder = makeHolder();
    EXPECT_FALSE(enabled["gone"]);
    // The saved entry stays first although its input is gone, and the input found now comes
    // second.
    ASSERT_EQ(holder->getMidiDevices().devices.size(), 2u);
    EXPECT_TRUE(holder->getMidiDevices().devices[0].active) << "the user's choice is kept for when it comes back";
}

// The product processor through the holder: notes fed through the MIDI input callback come out of
// the device as the arpeggiated synthesiser, and stop sounding after the notes end.
TEST_F(PluginHolderTest, TheProductPlaysHeldNotesThroughItsSynthesiserAndFallsSilentAfterThem)
{
    // One fixed size lets the block counts below stand for times: 256 samples at 44.1 kHz are
    // about 5.8 ms.
    spec.sizes = { 256 };
    auto holder = makeHolder([] { return std::make_unique<Kesh::Audio::Plugins::VelorinArp::Processor>(); });
    auto& device = deviceOf(*holder);
    ASSERT_EQ(device.getCurrentBufferSizeSamples(), 256);
    // Without the delay's echoes the sound ends with the envelope's release.
    for (auto* parameter : holder->getProcessor()->getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter); withId != nullptr && withId->paramID == "Delay-Mix")
            withId->setValueNotifyingHost(0.0f);

    const auto send = [&](const juce::MidiMessage& m)
    {
        auto stamped = m;
        // Stamped at the moment of sending, on a copy, as the messages passed in are const and
        // carry no time.
        stamped.setTimeStamp(juce::Time::getMillisecondCounterHiRes() * 0.001);
        holder->getPlayer()->handleIncomingMidiMessage(nullptr, stamped);
    };
    const auto peakOver = [&](int blocks)
    {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            auto& out = device.runBlock();
            // The highest level over all the blocks is kept, since an arpeggio can leave single
            // blocks silent between its notes.
            peak = std::max(peak, out.getMagnitude(0, out.getNumSamples()));
        }
        return peak;
    };

    for (const auto note : { 60, 64, 67 })
        send(juce::MidiMessage::noteOn(1, note, (juce::uint8) 100));
    const auto sounding = peakOver(200); // about a second at 44.1 kHz
    // -60 dB is a gain of 0.001, low enough not to depend on how loud the sound is set.
    EXPECT_GT(juce::Decibels::gainToDecibels(sounding), -60.0f);

    for (const auto note : { 60, 64, 67 })
        send(juce::MidiMessage::noteOff(1, note));
    peakOver(200); // the envelope's release
    // 20 more blocks, about 116 ms, have to stay below -90 dB. gainToDecibels gives -100 for full
    // silence, so the limit can be met.
    EXPECT_LT(juce::Decibels::gainToDecibels(peakOver(20)), -90.0f);
}
} // namespace
