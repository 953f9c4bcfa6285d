/*
 * Checks that a synth sound works as a preset kind of its own beside the arpeggiator state that
 * contains it. The tests cover its folders and product text, the refusal of each kind's files by
 * the other, and the round trip of parameter values as display texts. Files are written to the
 * temporary folder and removed at the end of a test.
 */
#include "StateTestSupport.h"

#include "framework/files/DataFolders.h"
#include "framework/json/JsonFiles.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;
using Audio::Plugins::VelorinArp::SynthPreset;

// getValueForText turns the display text into the normalised value that setValue expects, so tests
// can write values as a user reads them.
void setText(juce::AudioProcessorParameter& parameter, const juce::String& text)
{
    parameter.setValue(parameter.getValueForText(text));
}

TEST(SynthPreset, LivesInItsOwnFoldersUnderItsOwnProductText)
{
    SynthPreset sound;
    EXPECT_EQ(sound.getProductName(), "Velorin-arp Sounds");
    EXPECT_EQ(sound.getUserFolder(), Files::getUserDocumentsFolder().getChildFile("Sounds"));
    // No shared data folder on a fresh machine: the user data folder's.
    ASSERT_FALSE(Files::getSharedDataFolder().isDirectory());
    EXPECT_EQ(sound.getSharedFolder(), Files::getUserDataFolder().getChildFile("Sounds"));
    EXPECT_EQ(sound.getDefaultPresetFile(), Files::getUserDataFolder().getChildFile("Sounds/Basics/Spacey Piano.json"));
    EXPECT_EQ(sound.getFactoryArchive(), (Binaries::Resource { "FactorySounds.zip", "BinaryData" }));
    EXPECT_EQ(sound.getMinimumVersion(), Version());
}

TEST(SynthPreset, ASavedSoundIsNoArpeggiatorPresetAndTheOtherWayRound)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("SynthPresetFiles");
    // Clears what an interrupted run may have left, so the files read below are the ones saved
    // here.
    folder.deleteRecursively();
    const auto soundFile = folder.getChildFile("Bright.json");
    const auto presetFile = folder.getChildFile("Arp.json");

    SynthPreset sound;
    ArpState state;
    ASSERT_TRUE(sound.save(juce::URL(soundFile)));
    ASSERT_TRUE(state.save(juce::URL(presetFile)));

    const auto json = Json::loadFromFile(soundFile);
    EXPECT_EQ(json["product"], "Velorin-arp Sounds");
    EXPECT_EQ(keysOf(json), (std::set<std::string> { "Params", "dirty", "id", "name", "product", "version" }));
    ASSERT_TRUE(json["Params"].is_object());
    // The master level is left out of a sound file, although an instance tree includes it.
    EXPECT_FALSE(json["Params"].contains("Master"));
    EXPECT_TRUE(json["Params"].contains("Synth"));

    // A null result means the file was refused. Each kind refuses the other's file and accepts its
    // own.
    EXPECT_TRUE(state.loadFromFile(soundFile).is_null());
    EXPECT_TRUE(sound.loadFromFile(presetFile).is_null());
    EXPECT_FALSE(sound.loadFromFile(soundFile).is_null());
    EXPECT_FALSE(state.loadFromFile(presetFile).is_null());
    folder.deleteRecursively();
}

TEST(SynthPreset, ASoundSavesAndLoadsAsDisplayTextsButNeverTheMasterLevel)
{
    const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Texts.json");

    ArpState source;
    auto& params = source.synthPreset.params;
    setText(*params.synth.oscillators[2].enable.parameter, "On");
    setText(*params.synth.oscillators[2].octave.parameter, "-2");
    setText(*params.synth.oscillators[0].volume.parameter, "-7.50 dB");
    setText(*params.synth.filter.cutoff.parameter, "1234.56");
    setText(*params.synth.adsr.release.parameter, "0.42");
    setText(*params.synth.delay.timeSync.parameter, "1/16D");
    setText(*params.unisonAmount.parameter, "0.73");
    setText(*params.unison.parameter, "2");
    setText(*params.master.parameter, "-12.00 dB");
    ASSERT_TRUE(source.synthPreset.save(juce::URL(file)));

    const auto stored = Json::loadFromFile(file)["Params"];
    EXPECT_EQ(stored["UnisonAmount"], "0.73");
    // Compared with the parameter's own text and not with "1234.56", since the parameter may round
    // what was typed.
    EXPECT_EQ(stored["Synth"]["Filter"]["Cutoff"], params.synth.filter.cutoff.parameter->getCurrentValueAsText().toStdString());
    EXPECT_EQ(stored["Synth"]["Delay"]["TimeSync"], "1/16D");

    ArpState target;
    // Differs from the source's -12.00 dB, so a load that touched the master level would show.
    setText(*target.synthPreset.params.master.parameter, "-3.00 dB");
    ASSERT_FALSE(target.synthPreset.loadFromFile(file).is_null());

    // Expected are the source's texts for the whole list, with only the master level replaced by
    // the target's own.
    auto expected = textsOf(params);
    expected["Master"] = "-3.00 dB";
    EXPECT_EQ(textsOf(target.synthPreset.params), expected);
    // The name ends up as the file's name without its extension.
    EXPECT_EQ(target.synthPreset.name, "Texts");
    file.deleteFile();
}

TEST(SynthPreset, LoadingASoundLeavesTheArpeggiatorAlone)
{
    const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Alone.json");
    ArpState source;
    ASSERT_TRUE(source.synthPreset.save(juce::URL(file)));

    ArpState target;
    target.livePatterns.patterns[0]->sequencer.name = "Mine";
    target.midiMap.assign(2, 90);
    const auto before = saveTree(target, ReflectorBase::instanceMode);
    ASSERT_FALSE(target.synthPreset.loadFromFile(file).is_null());
    auto after = saveTree(target, ReflectorBase::instanceMode);
    // The sound is what the load may change, so it is taken out of both trees and the rest has to
    // match exactly.
    after.erase("Synth");
    auto expected = before;
    expected.erase("Synth");
    EXPECT_EQ(after, expected);
    file.deleteFile();
}
} // namespace
