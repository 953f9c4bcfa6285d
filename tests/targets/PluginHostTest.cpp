// The built bundles loaded by JUCE's own plug-in hosting, as a host application loads them: the
// VST3 bundle by its absolute path, the LV2 plug-in by its URI from the bundle's folder.

#include "tests/support/MessageLoop.h"
#include "tests/targets/Hosting.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace
{
using Kesh::Testing::pumpMessages;
using namespace Kesh::Testing::Hosting;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

std::string formatName(const testing::TestParamInfo<Format>& info)
{
    return nameOf(info.param);
}

void setPlain(juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    auto* parameter = findParameter(plugin, name);
    ASSERT_NE(parameter, nullptr) << name;
    parameter->setValueNotifyingHost(normalised);
}

// Runs a few silent blocks: JUCE's LV2 host hands parameter changes to the plug-in (and reads the
// plug-in's values back) only while processing.
void processSilence(juce::AudioPluginInstance& plugin, int blocks = 4)
{
    plugin.enableAllBuses();
    prepare(plugin, sampleRate, blockSize);
    juce::AudioBuffer<float> audio(juce::jmax(2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < blocks; ++i)
    {
        audio.clear();
        midi.clear();
        plugin.processBlock(audio, midi);
    }
    plugin.releaseResources();
}

std::vector<int> onsetTimes(const Rendering& rendering)
{
    std::vector<int> times;
    for (const auto& event : rendering.notes)
        if (event.on && (times.empty() || times.back() != event.sample))
            times.push_back(event.sample);
    return times;
}

struct PluginInHost : testing::TestWithParam<Format>
{
};

TEST_P(PluginInHost, LoadsAsAMidiEffectWithTheProductsParameters)
{
    const auto plugin = loadPlugin(GetParam());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getName(), "Velorin-Arp MIDI");
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_TRUE(plugin->producesMidi());

    const auto values = parameterValues(*plugin);
    for (const auto* name : { "Transpose", "Octave", "Key", "Quantize", "Retrigger", "Swing", "Swing Ref", "Enable Synth",
                              "Synth Volume", "Unison Voices", "Unison Amount", "OSC 1 Enable", "OSC 1 Octave",
                              "OSC 1 Volume", "OSC 2 Enable", "OSC 2 Octave", "OSC 2 Volume", "Sub Octave", "Sub Volume",
                              "ADSR Attack", "ADSR Decay", "ADSR Sustain", "ADSR Release", "Filter Enable",
                              "Filter Cutoff", "Filter Reso", "Filter Key Tracking", "Delay Analog", "Delay Time Free",
                              "Delay Time Sync", "Delay Mode", "Delay Feedback", "Delay Mix", "Arp Active", "Tempo Sync",
                              "BPM", "Tune" })
        EXPECT_EQ(values.count(name), 1u) << name;

    // Only the product's 37, plus the bypass a host may show as a parameter of its own.
    auto count = values.size();
    if (values.count("Bypass") != 0)
        --count;
    EXPECT_EQ(count, 37u);
}

TEST_P(PluginInHost, AHeldChordComesOutArpeggiated)
{
    const auto plugin = loadPlugin(GetParam());
    ASSERT_NE(plugin, nullptr);
    const std::vector<int> chord { 60, 64, 67 };
    const auto pressAt = blockSize + 17;
    const auto releaseAt = (int) (2.0 * sampleRate);
    const auto rendering = playChord(*plugin, chord, pressAt, releaseAt, (int) (3.0 * sampleRate), sampleRate, blockSize);

    const auto onsets = onsetTimes(rendering);
    // Notes one after another over the two seconds, not the chord passed through.
    ASSERT_GE(onsets.size(), 4u);
    EXPECT_GE(onsets.front(), pressAt);
    EXPECT_LT(onsets.back(), releaseAt);
    EXPECT_GT(onsets.back() - onsets.front(), (int) sampleRate / 2);

    std::map<int, int> pitches;
    for (const auto& event : rendering.notes)
        if (event.on)
            ++pitches[event.note];
    EXPECT_GE(pitches.size(), 2u);
    EXPECT_EQ(rendering.otherEvents, 0);
    expectBalanced(rendering);
}

TEST_P(PluginInHost, AudioGivenToItComesOutUnchangedWhileItArpeggiates)
{
    // A host running audio through a MIDI effect (placed after an instrument, or on an audio
    // track) must not get silence back.
    const auto plugin = loadPlugin(GetParam());
    ASSERT_NE(plugin, nullptr);
    plugin->enableAllBuses();
    prepare(*plugin, sampleRate, blockSize);
    const auto inputs = plugin->getTotalNumInputChannels();
    ASSERT_GE(inputs, 1);
    juce::AudioBuffer<float> audio(bufferChannels(*plugin), blockSize);
    juce::MidiBuffer midi;
    int noteOns = 0;

    for (int block = 0; block < (int) (2.0 * sampleRate) / blockSize; ++block)
    {
        audio.clear();
        for (int channel = 0; channel < inputs; ++channel)
            for (int i = 0; i < blockSize; ++i)
                audio.setSample(channel, i, 0.5f * std::sin(0.01f * (float) (block * blockSize + i) * (float) (channel + 1)));
        const auto given = audio;
        midi.clear();
        if (block == 1)
            for (const auto note : { 60, 64, 67 })
                midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8) 100), 5);

        plugin->processBlock(audio, midi);

        for (int channel = 0; channel < inputs; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ(audio.getSample(channel, i), given.getSample(channel, i))
                    << "block " << block << ", channel " << channel << ", sample " << i;
        for (const auto metadata : midi)
            noteOns += metadata.getMessage().isNoteOn() ? 1 : 0;
    }
    plugin->releaseResources();
    EXPECT_GE(noteOns, 4) << "it arpeggiated meanwhile";
}

TEST_P(PluginInHost, TheArpeggioFollowsTheEngineTempo)
{
    // The same chord at 120 and at 60 BPM: the second arpeggio's gaps are twice the first's.
    const auto bpmValue = [](float bpm) { return (bpm - 1.0f) / 998.0f; };
    std::vector<int> gaps[2];
    const float tempi[2] { 120.0f, 60.0f };
    for (int run = 0; run < 2; ++run)
    {
        const auto plugin = loadPlugin(GetParam());
        ASSERT_NE(plugin, nullptr);
        setPlain(*plugin, "BPM", bpmValue(tempi[run]));
        setPlain(*plugin, "Tempo Sync", 0.0f);
        processSilence(*plugin, 1);
        const auto rendering = playChord(*plugin, { 60, 64, 67 }, blockSize, (int) (4.0 * sampleRate), (int) (4.5 * sampleRate), sampleRate, blockSize);
        const auto onsets = onsetTimes(rendering);
        for (size_t i = 1; i < onsets.size(); ++i)
            gaps[run].push_back(onsets[i] - onsets[i - 1]);
    }

    // Compared from the first onset on, so that rounding to whole samples does not add up.
    ASSERT_GE(gaps[0].size(), 4u);
    ASSERT_GE(gaps[1].size(), 2u);
    int fast = 0, slow = 0;
    for (size_t i = 0; i < juce::jmin(gaps[1].size(), (size_t) 4); ++i)
    {
        fast += gaps[0][i];
        slow += gaps[1][i];
        EXPECT_NEAR(slow, 2 * fast, 3) << i;
    }
}

TEST_P(PluginInHost, StateRoundTripsByteForByteThroughASecondInstance)
{
    const auto format = GetParam();
    const auto first = loadPlugin(format);
    ASSERT_NE(first, nullptr);
    setPlain(*first, "Transpose", 17.0f / 24.0f);
    setPlain(*first, "BPM", (90.0f - 1.0f) / 998.0f);
    processSilence(*first);
    // Host threads read the state from the plug-in's cache, refreshed within 20 ms of a change.
    pumpMessages(100);

    juce::MemoryBlock saved;
    first->getStateInformation(saved);
    ASSERT_GT(saved.getSize(), 0u);

    const auto document = documentOf(pluginBlockOf(format, saved));
    ASSERT_TRUE(document.is_object()) << "no \"VC2!\" block in the host's state";
    ASSERT_TRUE(document.contains("FlatParams"));
    EXPECT_EQ(document["FlatParams"].size(), 37u);
    EXPECT_NEAR(document["FlatParams"].value("Transpose", -1.0), 17.0 / 24.0, 1e-6);
    // The whole tree, not only the parameter values.
    EXPECT_TRUE(document.contains("Patterns"));
    // The default preset comes from the factory archive embedded in the bundle: the resources
    // registered in the loaded module.
    EXPECT_EQ(document.value("name", std::string()), "WELCOME");

    const auto second = loadPlugin(format);
    ASSERT_NE(second, nullptr);
    second->setStateInformation(saved.getData(), (int) saved.getSize());
    pumpMessages(100);
    processSilence(*second);

    juce::MemoryBlock restored;
    second->getStateInformation(restored);
    EXPECT_TRUE(restored == saved) << "sizes " << saved.getSize() << " and " << restored.getSize();
    // The host's own view of the values: JUCE's LV2 host learns them only from the parameter
    // messages the plug-in sends while processing, so the restore has to send them.
    EXPECT_EQ(parameterValues(*second), parameterValues(*first));
}

TEST_P(PluginInHost, AStateSavedSoonAfterCreationOrRightAfterARestoreIsTheWholeStateOfThePlugin)
{
    const auto format = GetParam();
    const auto plugin = loadPlugin(format);
    ASSERT_NE(plugin, nullptr);
    const auto save = [&] {
        juce::MemoryBlock saved;
        plugin->getStateInformation(saved);
        return saved;
    };

    // Saved 100 ms after creation: the whole tree, not only the parameter values.
    pumpMessages(100);
    const auto hostState = save();
    const auto initial = documentOf(pluginBlockOf(format, hostState));
    ASSERT_TRUE(initial.is_object());
    for (const auto* member : { "FlatParams", "Patterns", "Synth", "MIDI", "MidiPlayer", "Octave", "UI", "Screen" })
        EXPECT_TRUE(initial.contains(member)) << member;

    // A sound with values no host parameter carries...
    auto withSound = initial;
    withSound["Synth"]["Params"]["Synth"]["Oscillators"]["OSC 2"]["Enable"] = "On";
    withSound["Synth"]["Params"]["Synth"]["Oscillators"]["OSC 3"]["Octave"] = "2";
    const auto soundState = withPluginBlock(format, hostState, blockOf(withSound));
    plugin->setStateInformation(soundState.getData(), (int) soundState.getSize());
    pumpMessages(100);

    // ...survives a restore of a state without one (an older version's), saved at once and later.
    auto withoutSound = initial;
    withoutSound.erase("Synth");
    const auto restore = withPluginBlock(format, hostState, blockOf(withoutSound));
    plugin->setStateInformation(restore.getData(), (int) restore.getSize());
    for (const auto* when : { "at once", "after the load" })
    {
        SCOPED_TRACE(when);
        const auto saved = documentOf(pluginBlockOf(format, save()));
        ASSERT_TRUE(saved.is_object());
        EXPECT_EQ(saved.size(), initial.size());
        const auto oscillator = [&saved](const char* path) {
            return saved.value(nlohmann::json::json_pointer(std::string("/Synth/Params/Synth/Oscillators/") + path), std::string());
        };
        EXPECT_EQ(oscillator("OSC 2/Enable"), "On");
        EXPECT_EQ(oscillator("OSC 3/Octave"), "2");
        pumpMessages(100);
    }
}

INSTANTIATE_TEST_SUITE_P(Bundles, PluginInHost, testing::Values(Format::vst3, Format::lv2), formatName);
} // namespace
