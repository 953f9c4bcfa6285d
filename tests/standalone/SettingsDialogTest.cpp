/*
 * Tests the audio settings dialog from its text helpers up to its pixels. Plain tests check row
 * texts, channel switches and the level meter's scale. The fixture's tests make the dialog's
 * content for a holder on a fake device, act on its boxes and lists, and then read the device
 * manager, the holder or the next block. Most begin with build, which fills the pointers into the
 * content; where a click or a change seen by the panel itself arrives later, the message loop runs
 * before the check.
 */
#include "standalone/settings/AudioDeviceSelectorComponent.h"
#include "standalone/settings/AudioSettingsDialog.h"
#include "standalone/settings/LevelMeter.h"
#include "standalone/settings/SettingsComponent.h"
#include "standalone/settings/SettingsLnF.h"
#include "standalone/settings/SettingsPanel.h"
#include "standalone/settings/SettingsTexts.h"
#include "tests/standalone/HolderFixture.h"

namespace
{
using namespace Kesh::Testing;
namespace Settings = Kesh::GUI::Standalone::Settings;
using Kesh::GUI::Standalone::AudioDeviceSelectorComponent;
using Kesh::GUI::Standalone::SettingsComponent;

TEST(SettingsTexts, ChannelPairNames)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* row;
    };
    // A shared start is written once, whatever its case, so "Out L" and "out R" give "Out L + R".
    // "Mic" and "Mic 2" stay whole, as nothing would be left of the first name, and an empty first
    // name leaves just the plus sign and the second.
    for (const auto& c : { Case { "Output 1", "Output 2", "Output 1 + 2" }, Case { "input 11", "input 12", "input 11 + 12" },
                           Case { "Left", "Right", "Left + Right" }, Case { "Out L", "out R", "Out L + R" },
                           Case { "Mic", "Mic 2", "Mic + Mic 2" }, Case { "", "B", " + B" } })
        EXPECT_EQ(Settings::pairName(c.first, c.second), c.row)
            << c.first << " / " << c.second;

    // In pairs an odd last channel gets a row of its own, and the spaces around its name are cut
    // off.
    EXPECT_EQ(Settings::channelRows({ "Output 1", "Output 2", " Output 3 " }, true), (juce::StringArray { "Output 1 + 2", "Output 3" }));
    EXPECT_EQ(Settings::channelRows({ "A", "B" }, false), (juce::StringArray { "A", "B" }));
}

TEST(SettingsTexts, RatesAndBufferSizes)
{
    EXPECT_EQ(Settings::sampleRateText(44100.0), "44100 Hz");
    // The rate is rounded rather than cut, which would show 47999.
    EXPECT_EQ(Settings::sampleRateText(47999.6), "48000 Hz");
    struct Case
    {
        int size;
        double rate;
        const char* text;
    };
    // The time is the size divided by the rate: 512 / 44100 is 11.6 ms. A rate of 0 is not divided
    // by; 480 samples then read as 10.0 ms, the time they take at 48000.
    for (const auto& c : { Case { 512, 44100.0, "512 samples (11.6 ms)" }, Case { 256, 48000.0, "256 samples (5.3 ms)" },
                           Case { 480, 0.0, "480 samples (10.0 ms)" }, Case { 64, 96000.0, "64 samples (0.7 ms)" } })
        EXPECT_EQ(Settings::bufferSizeText(c.size, c.rate), c.text);
}

TEST(SettingsTexts, MidiOutputIdentifiers)
{
    juce::Array<juce::MidiDeviceInfo> snapshot;
    snapshot.add({ "Synth", "out-1" });
    snapshot.add({ "Drums", "out-2" });
    struct Case
    {
        int id;
        const char* identifier;
    };
    // The ids count from 1, so 1 is the first entry of the snapshot. With two outputs 3 is already
    // outside, and such an id, like 0 or a negative one, gives an empty identifier.
    for (const auto& c : { Case { -1, "" }, Case { 0, "" }, Case { 1, "out-1" }, Case { 2, "out-2" }, Case { 3, "" }, Case { -7, "" } })
        EXPECT_EQ(Settings::midiOutputIdentifierFor(c.id, snapshot), c.identifier) << c.id;
}

TEST(SettingsTexts, ChannelSwitchesKeepWithinTheirLimits)
{
    // Switching bit 0 of "10" off would fall below a minimum of 1, so nothing changes. With two on
    // and a maximum of two, a new bit pushes one out: bit 2 joins "11" and bit 0 goes, while bit 0
    // joins "011" and the highest goes. A maximum of 0 with nothing on still lets bit 3 on.
    struct Case
    {
        const char* before;
        int bit, minNumber, maxNumber;
        const char* after;
    };
    // Bits as text, lowest first.
    for (const auto& c : { Case { "11", 0, 0, 2, "01" }, Case { "10", 0, 1, 2, "10" }, Case { "11", 2, 0, 2, "011" },
                           Case { "011", 0, 0, 2, "110" }, Case { "", 3, 0, 0, "0001" } })
    {
        juce::BigInteger bits;
        // The text ends at its closing zero, so an empty one starts with no bit set at all.
        for (int i = 0; c.before[i] != 0; ++i)
            bits.setBit(i, c.before[i] == '1');
        Settings::flipBit(bits, c.bit, c.minNumber, c.maxNumber);
        juce::String text;
        for (int i = 0; c.after[i] != 0; ++i)
            text << (bits[i] ? "1" : "0");
        EXPECT_EQ(text, juce::String(c.after)) << c.before << " flip " << c.bit;
        // The text above covers only as many bits as the expected one; comparing the highest set
        // bit catches one left on beyond it. Both sides are -1 when none is on.
        EXPECT_EQ(bits.getHighestBit(), juce::String(c.after).lastIndexOfChar('1'));
    }

    // In pairs with at most one pair, ticking the second pair switches the first off.
    juce::BigInteger channels;
    // Bits 0 and 1 are the first pair, 2 and 3 the second. The limits count channels, so a maximum
    // of 2 leaves room for one pair.
    channels.setRange(0, 2, true);
    Settings::flipPair(channels, 1, 0, 2);
    EXPECT_FALSE(channels[0] || channels[1]);
    EXPECT_TRUE(channels[2] && channels[3]);
}

// The dialog's content for a holder on a fake device type with two inputs and two outputs.
struct SettingsDialogTest : HolderFixture
{
    // Goes from the outside in, as each pointer is found through the one before: the frame is the
    // content itself, the selector sits in the frame's slot and the panel in the selector. A test
    // that changes spec, or the holder before the content exists, has to do so without this call
    // or ahead of it.
    void build()
    {
        holder = makeHolder();
        content = Kesh::GUI::Standalone::Helpers::makeAudioSettingsContent(*holder);
        frame = dynamic_cast<SettingsComponent*>(content.get());
        ASSERT_NE(frame, nullptr);
        selector = dynamic_cast<AudioDeviceSelectorComponent*>(frame->selectorSlot.getContent());
        ASSERT_NE(selector, nullptr);
        panel = dynamic_cast<Settings::Panel*>(selector->getSettingsPanel());
        ASSERT_NE(panel, nullptr);
    }

    // Declared before content and so destroyed after it, since the content was made on this
    // holder.
    std::unique_ptr<Kesh::Standalone::PluginHolder> holder;
    std::unique_ptr<juce::Component> content;
    // These three point into content and are owned by it; they are valid from build until content
    // goes.
    SettingsComponent* frame = nullptr;
    AudioDeviceSelectorComponent* selector = nullptr;
    Settings::Panel* panel = nullptr;
};

TEST_F(SettingsDialogTest, TheFrameHasThePartsSizesAndPositions)
{
    build();
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, 0, 500, 600));
    EXPECT_EQ(frame->muteLoopSlot.getBounds(), juce::Rectangle<int>(75, 18, 250, 24));
    // Starts where the mute row ends, 18 + 24 = 42, and takes the rest of the height: 600 - 42 =
    // 558.
    EXPECT_EQ(frame->selectorSlot.getBounds(), juce::Rectangle<int>(0, 42, 500, 558));
    // The addresses are compared, so the content has to use this very shared object and not one
    // that looks alike.
    EXPECT_EQ(&content->getLookAndFeel(), &Kesh::GUI::Standalone::SettingsLnF::get());
    EXPECT_EQ(content->findColour(juce::ComboBox::backgroundColourId), juce::Colour(0xff282858));
}

TEST_F(SettingsDialogTest, TheSelectorAndPanelPlaceTheirRows)
{
    build();
    EXPECT_EQ(selector->getDeviceTypeBox(), nullptr) << "one device type: no type box";
    EXPECT_EQ(selector->getWidth(), 500);
    EXPECT_EQ(panel->getBounds().getPosition(), juce::Point<int>(0, 15));

    auto* output = panel->getOutputBox();
    auto* input = panel->getInputBox();
    ASSERT_NE(output, nullptr);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(panel->getTestButton(), nullptr);
    EXPECT_EQ(output->getX(), 175);
    EXPECT_EQ(output->getY(), 0);
    EXPECT_EQ(output->getHeight(), 24);
    const auto testWidth = panel->getTestButton()->getWidth();
    // The column runs from 175 to 475. The output box shares it with the test button and leaves a
    // gap of 6 between them.
    EXPECT_EQ(output->getRight(), 175 + 300 - testWidth - 6);
    EXPECT_EQ(panel->getTestButton()->getRight(), 475);
    // Rows are 24 high with a gap of 6, which puts the first three at 0, 30 and 60.
    EXPECT_EQ(input->getY(), 30);
    EXPECT_EQ(panel->getInputLevelMeter()->getWidth(), testWidth);
    EXPECT_EQ(output->getText(), "Fake Device");

    auto* outs = panel->getOutputChannelList();
    auto* ins = panel->getInputChannelList();
    ASSERT_NE(outs, nullptr);
    ASSERT_NE(ins, nullptr);
    EXPECT_EQ(outs->getItems(), juce::StringArray { "Output 1 + 2" });
    EXPECT_EQ(outs->getBounds(), juce::Rectangle<int>(175, 60, 300, 46)) << "one row: two rows high";
    // The output list ends at 60 + 46 = 106, and the usual gap of 6 follows.
    EXPECT_EQ(ins->getY(), 112);

    auto* rate = panel->getSampleRateBox();
    auto* size = panel->getBufferSizeBox();
    ASSERT_NE(rate, nullptr);
    ASSERT_NE(size, nullptr);
    // Below the input list come the gap of 6 and another 12, which set the rate and size apart
    // from the channels: 112 + 46 + 6 + 12 = 176.
    EXPECT_EQ(rate->getBounds(), juce::Rectangle<int>(175, 112 + 46 + 6 + 12, 300, 24));
    EXPECT_EQ(size->getY(), rate->getBottom() + 6);
    EXPECT_EQ(rate->getText(), "44100 Hz");
    // The default spec's first size and rate: 128 / 44100 is 2.9 ms.
    EXPECT_EQ(size->getText(), "128 samples (2.9 ms)");
    EXPECT_EQ(panel->getControlPanelButton(), nullptr);
    EXPECT_EQ(panel->getHeight(), size->getBottom() + 6 + 6);

    auto* midi = selector->getMidiInputList();
    ASSERT_NE(midi, nullptr);
    EXPECT_EQ(midi->getX(), 175);
    // The panel's place at 15, its whole height and the gap, so the MIDI rows move along when the
    // panel grows or shrinks.
    EXPECT_EQ(midi->getY(), 15 + panel->getHeight() + 6);
    EXPECT_EQ(midi->getHeight(), 46);
    ASSERT_NE(selector->getMidiOutputBox(), nullptr);
    EXPECT_EQ(selector->getMidiOutputBox()->getY(), midi->getBottom() + 6);
    EXPECT_EQ(selector->getMidiOutputBox()->getItemText(0), "<< none >>");
}

TEST_F(SettingsDialogTest, AChoiceInTheDialogReachesTheDeviceManager)
{
    build();
    auto* size = panel->getBufferSizeBox();
    // The item's id is the buffer size itself. The synchronous notification runs the change inside
    // this call, so the device has already been set when the next line reads it.
    size->setSelectedId(512, juce::sendNotificationSync);
    EXPECT_EQ(holder->getDeviceManager().getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 512);
    EXPECT_EQ(processorOf(*holder).preparedSize, 512) << "the processor is prepared again for the new size";

    auto* outs = panel->getOutputChannelList();
    ASSERT_TRUE(outs->isTicked(0));
    // Row 0 stands for both outputs as a pair, so unticking it takes two bits away and leaves
    // none.
    outs->toggle(0);
    EXPECT_EQ(holder->getDeviceManager().getAudioDeviceSetup().outputChannels.countNumberOfSetBits(), 0);
}

TEST_F(SettingsDialogTest, TheBufferSizeFollowsADeviceThatChangesItWithoutAMessage)
{
    build();
    auto* size = panel->getBufferSizeBox();
    ASSERT_EQ(size->getText(), "128 samples (2.9 ms)");
    // As a JACK server told a new size: the device reports it, the manager says nothing.
    deviceOf(*holder).spec.reportedSize = 512;
    // No change message is on its way, so the panel has to notice the new size by itself; this
    // gives it 700 ms of message loop to do so.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(700);
    EXPECT_EQ(panel->getBufferSizeBox()->getText(), "512 samples (11.6 ms)");
    // The manager keeps the size it was set to. If the dialog wrote 512 back, the display would
    // have turned into a choice.
    EXPECT_EQ(holder->getDeviceManager().getAudioDeviceSetup().bufferSize, 128) << "following the device sets nothing";
}

TEST_F(SettingsDialogTest, MuteAudioInputReachesTheNextBlock)
{
    build();
    auto* row = dynamic_cast<Kesh::GUI::Standalone::MuteLoopDisplay*>(frame->muteLoopSlot.getContent());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->muteButton.getToggleState());
    auto& device = deviceOf(*holder);
    device.runBlock(0.5f);
    // at throws when no block reached the processor, so an empty list cannot pass for silence.
    EXPECT_EQ(processorOf(*holder).lastInputs.at(0), 0.0f);

    // triggerClick only posts the click; the flag changes once the message loop below has
    // delivered it.
    row->muteButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_FALSE(holder->getFeedbackLoopState().muteInput.load());
    device.runBlock(0.5f);
    EXPECT_EQ(processorOf(*holder).lastInputs.at(0), 0.5f);
}

TEST_F(SettingsDialogTest, WithoutAFeedbackLoopTheSelectorFillsTheFrame)
{
    holder = makeHolder();
    // Has to be cleared before the content is made, which is why this test does not use build.
    holder->getFeedbackLoopState().potentialFeedbackLoop = false;
    content = Kesh::GUI::Standalone::Helpers::makeAudioSettingsContent(*holder);
    frame = dynamic_cast<SettingsComponent*>(content.get());
    EXPECT_EQ(frame->muteLoopSlot.getContent(), nullptr);
    // The 42 pixels of the mute row go to the selector, which now starts at the top.
    EXPECT_EQ(frame->selectorSlot.getBounds(), juce::Rectangle<int>(0, 0, 500, 600));
}

TEST_F(SettingsDialogTest, TheMidiListTellsTheHolderWhatTheUserTicked)
{
    build();
    auto* midi = selector->getMidiInputList();
    // The list asks this function for its inputs. Replacing it keeps the test apart from the MIDI
    // hardware of the machine it runs on.
    midi->availableInputs = []
    {
        juce::Array<juce::MidiDeviceInfo> inputs;
        inputs.add({ "Keys", "seq-1" });
        return inputs;
    };
    // Reads the new function; without it there might be no row 0 to toggle.
    midi->refreshInputs();
    midi->toggle(0);
    // The fixture's own midiInputs is empty, so this entry can only have come from the tick.
    ASSERT_EQ(holder->getMidiDevices().devices.size(), 1u);
    EXPECT_EQ(holder->getMidiDevices().devices[0].id, "seq-1");
    // The user's choice is kept even where the input cannot be opened here (no MIDI hardware).
    EXPECT_TRUE(holder->getMidiDevices().devices[0].active);
}

// What a picture of an empty list shows: the pixels of its grey message (nearly the message's own
// 0xff808080 on the list's background) in its upper and its lower half, and whether its body, away
// from the message, shows the list's background.
struct EmptyListPicture
{
    int greyAbove = 0, greyBelow = 0;
    bool bodyIsBackground = false;
};

EmptyListPicture lookAtEmptyList(const juce::Image& picture, juce::Rectangle<int> list, juce::Colour background)
{
    EmptyListPicture seen;
    // Leaves out two pixels on each side, so the list's border is not taken for text or
    // background.
    const auto inside = list.reduced(2);
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
        {
            const auto p = picture.getPixelAt(x, y);
            const auto lowest = std::min({ p.getRed(), p.getGreen(), p.getBlue() });
            const auto highest = std::max({ p.getRed(), p.getGreen(), p.getBlue() });
            // Accepts pixels near 0x80 in all three colours and nearly without tint: (0x78, 0x80,
            // 0x80) counts, (0x70, 0x70, 0x90) does not, as its colours lie 0x20 apart. Text edges
            // blended far into the background are left out.
            if (p.getAlpha() == 255 && lowest >= 0x70 && highest <= 0x90 && highest - lowest <= 8)
                ++(y < list.getCentreY() ? seen.greyAbove : seen.greyBelow);
        }
    // Two points close to the lower edge, one at the left and one in the middle, both well below
    // where the message belongs.
    seen.bodyIsBackground = picture.getPixelAt(inside.getX() + 2, inside.getBottom() - 2) == background
                            && picture.getPixelAt(inside.getCentreX(), inside.getBottom() - 2) == background;
    return seen;
}

// The message of an empty list shows in grey across its upper half, over the list's background:
// the MIDI inputs of the dialog on a machine without any, and either channel list without a device.
TEST_F(SettingsDialogTest, EveryEmptyListShowsItsGreyMessageInItsUpperHalf)
{
    build();
    auto* midi = selector->getMidiInputList();
    midi->availableInputs = [] { return juce::Array<juce::MidiDeviceInfo>(); };
    // The function is replaced first, then read, and then updateContent brings the shown rows in
    // line with the now empty list.
    midi->refreshInputs();
    midi->updateContent();
    ASSERT_EQ(midi->getItems().size(), 0);

    const auto background = Kesh::GUI::Standalone::SettingsLnF::background;
    {
        SCOPED_TRACE("the dialog's MIDI input list");
        const auto picture = content->createComponentSnapshot(content->getLocalBounds());
        // The picture's origin is the content's corner, so the list's area is converted from its
        // own coordinates to the content's.
        const auto seen = lookAtEmptyList(picture, content->getLocalArea(midi, midi->getLocalBounds()), background);
        // More than a few stray pixels are needed for it to be text; the lower half must have none
        // at all.
        EXPECT_GT(seen.greyAbove, 20);
        EXPECT_EQ(seen.greyBelow, 0);
        EXPECT_TRUE(seen.bodyIsBackground);
    }

    // Never initialised, so it has no current device and the channel lists find nothing to show.
    // It is declared before setup, which keeps a pointer to it.
    juce::AudioDeviceManager noDevice;
    Kesh::GUI::Standalone::AudioDeviceSetupDetails setup;
    setup.manager = &noDevice;
    setup.maxInputs = setup.maxOutputs = 2;
    setup.stereoPairs = true;
    for (const auto kind : { Settings::ChannelSelector::inputChannels, Settings::ChannelSelector::outputChannels })
    {
        SCOPED_TRACE(kind == Settings::ChannelSelector::inputChannels ? "input channels" : "output channels");
        Settings::ChannelSelector list(setup, kind, "(no audio channels found)");
        // Set by hand, because this list has no parent to take the dialog's look from.
        list.setLookAndFeel(&Kesh::GUI::Standalone::SettingsLnF::get());
        // The height comes from the list itself, so the halves are those of an empty list at its
        // natural size.
        list.setBounds(0, 0, 300, list.bestHeight(100));
        ASSERT_EQ(list.getItems().size(), 0);
        const auto seen = lookAtEmptyList(list.createComponentSnapshot(list.getLocalBounds()), list.getLocalBounds(), background);
        EXPECT_GT(seen.greyAbove, 20);
        EXPECT_EQ(seen.greyBelow, 0);
        EXPECT_TRUE(seen.bodyIsBackground);
        // The look is shared and stays; the list lets go of it before it is destroyed at the end
        // of the round.
        list.setLookAndFeel(nullptr);
    }
}

TEST(SettingsLevelMeter, DrawsTheCubeRootAndRestsWhileHidden)
{
    // 0.5 × 0.5 × 0.5 = 0.125, so an eighth of full level already fills half the meter and quiet
    // input stays visible.
    EXPECT_FLOAT_EQ(Settings::LevelMeter::drawnValue(0.125f), 0.5f);
    EXPECT_EQ(Settings::LevelMeter::drawnValue(0.0f), 0.0f);
    juce::AudioDeviceManager manager;
    Settings::LevelMeter meter(manager);
    // The meter was never put on screen, so polling it has to leave the shown level at 0.
    meter.poll();
    EXPECT_EQ(meter.getShownLevel(), 0.0f);
}
} // namespace
