/*
 * Fixes the contract of the synthesiser's parameters: the shape and order of their tree, their
 * ranges, defaults and texts, how values snap, and that a saved sound loads back. Params is a
 * ParamList whose lists hold further lists, and the helpers walk it through getParams() and
 * getLists(). Saving and loading go through the same reflect() call, with a Json::Saver or a
 * Json::Loader deciding the direction. Each test builds its own Params, so values changed in one
 * do not reach the next.
 */
#include "audio/wavetable/Params.h"

#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "framework/reflection/ReflectorBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Kesh::Audio::WavetableSynth
{
namespace
{
// Gives the ids of this list alone, in list order; child lists are not entered, so each level of
// the tree is checked on its own.
std::vector<juce::String> idsOf(const ParamList& list)
{
    std::vector<juce::String> ids;
    for (const auto& entry : list.getParams())
        ids.push_back(entry.id);
    return ids;
}

std::vector<juce::String> listsOf(const ParamList& list)
{
    std::vector<juce::String> names;
    for (const auto& entry : list.getLists())
        names.push_back(entry.name);
    return names;
}

// Every parameter of the tree, depth first.
void forEachParameter(const ParamList& list, const std::function<void(juce::RangedAudioParameter&)>& visit)
{
    // The cast result is dereferenced at once, so each holder in the tree must hold a
    // RangedAudioParameter. Visiting parameters before child lists gives two Params objects the
    // same order, which the round-trip test needs to pair values by index.
    for (const auto& entry : list.getParams())
        visit(*dynamic_cast<juce::RangedAudioParameter*>(entry.holder->get()));
    for (const auto& child : list.getLists())
        forEachParameter(*child.list, visit);
}

TEST(SynthParams, TheTreeHasItsGroupsAndEntriesInOrder)
{
    Params params;
    using Names = std::vector<juce::String>;
    EXPECT_EQ(listsOf(params), (Names { "Oscillators", "Filter", "ADSR", "Delay", "Sub" }));
    EXPECT_TRUE(params.getParams().empty());
    EXPECT_EQ(idsOf(params.oscillators), Names { "Sync" });
    EXPECT_EQ(listsOf(params.oscillators), (Names { "OSC 0", "OSC 1", "OSC 2", "OSC 3" }));
    for (int i = 0; i < 4; ++i)
    {
        // Compares addresses: the list entry has to be the member itself, not a copy, or walking
        // the tree would miss the oscillator that callers reach by index.
        EXPECT_EQ(params.oscillators.getLists()[(size_t) i].list, &params.oscillators[i]);
        EXPECT_EQ(idsOf(params.oscillators[i]), (Names { "Enable", "Type", "Octave", "Volume", "Tune" }));
        EXPECT_EQ(listsOf(params.oscillators[i]), Names { "Unison" });
        EXPECT_EQ(idsOf(*params.oscillators[i].unison), (Names { "Unison", "UnisonDepth", "UnisonSpread" }));
    }
    // Each oscillator has its own unison group.
    EXPECT_NE(params.oscillators[0].unison, params.oscillators[1].unison);
    EXPECT_EQ(idsOf(params.sub), (Names { "SubVolume", "SubOctave" }));
    EXPECT_EQ(idsOf(params.filter), (Names { "Enable", "Cutoff", "Resonance", "KeyTracking" }));
    EXPECT_EQ(idsOf(params.adsr), (Names { "Attack", "Decay", "Sustain", "Release" }));
    EXPECT_EQ(idsOf(params.delay), (Names { "Mode", "Time", "TimeSync", "Feedback", "Mix", "Analog" }));
}

// The numbers are in the parameter's own units, not the host's 0 to 1; for a choice they are
// indices.
struct Expected
{
    const char* id;
    const char* name;
    float minimum;
    float maximum;
    float defaultValue;
    const char* defaultText;
};

// Needs a holder whose value has not been changed yet, because the current value is compared with
// the default too. A failed ASSERT leaves only this helper, so the caller goes on to its next
// parameter.
void expectParameter(ParamHolderBase& holder, const Expected& e)
{
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(holder.get());
    ASSERT_NE(parameter, nullptr) << e.id;
    EXPECT_EQ(parameter->getParameterID(), e.id);
    EXPECT_EQ(parameter->getVersionHint(), 1) << e.id;
    EXPECT_EQ(parameter->getName(100), e.name) << e.id;
    EXPECT_FLOAT_EQ(parameter->getNormalisableRange().start, e.minimum) << e.id;
    EXPECT_FLOAT_EQ(parameter->getNormalisableRange().end, e.maximum) << e.id;
    EXPECT_NEAR(parameter->convertFrom0to1(parameter->getDefaultValue()), e.defaultValue, 1e-5f) << e.id;
    EXPECT_NEAR(parameter->convertFrom0to1(parameter->getValue()), e.defaultValue, 1e-5f) << e.id;
    EXPECT_EQ(parameter->getCurrentValueAsText(), e.defaultText) << e.id;
    EXPECT_FALSE(holder.registered) << e.id;
    EXPECT_TRUE(holder.inPresets) << e.id;
    EXPECT_TRUE(holder.inInstanceState) << e.id;
}

TEST(SynthParams, EveryParameterHasItsIdNameRangeDefaultAndText)
{
    Params p;
    // Volume ranges are in gain, where 1 is 0 dB, though their texts show decibels.
    const auto db6 = VolumeParameter::gainFromDecibels(6.0f);
    const auto db3 = VolumeParameter::gainFromDecibels(3.0f);

    expectParameter(p.oscillators.sync, { "Sync", "Sync", 0, 1, 0, "Off" });
    for (int i = 0; i < 4; ++i)
    {
        auto& osc = p.oscillators[i];
        expectParameter(osc.enable, { "Enable", "Enable", 0, 1, 0, "Off" });
        // A range of 0 to 70 means 71 choices; index 70 is checked by name below.
        expectParameter(osc.type, { "Type", "Type", 0, 70, 0, "ARP" });
        expectParameter(osc.octave, { "Octave", "Octave", -3, 3, 0, "0" });
        expectParameter(osc.volume, { "Volume", "Volume", 0, db6, 1, "0.00 dB" });
        expectParameter(osc.tune, { "Tune", "Tune", -24, 24, 0, "0" });
        expectParameter(osc.unison->unison, { "Unison", "Unison", 1, 2, 1, "1" });
        expectParameter(osc.unison->unisonDepth, { "UnisonDepth", "Unison Depth", 0, 1, 0.5f, "0.5" });
        expectParameter(osc.unison->unisonSpread, { "UnisonSpread", "Unison Spread", 0, 1, 0.5f, "0.5" });
    }
    expectParameter(p.sub.subVolume, { "SubVolume", "SubVolume", 0, db3, 1, "0.00 dB" });
    expectParameter(p.sub.subOctave, { "SubOctave", "SubOctave", -3, 3, -2, "-2" });
    expectParameter(p.filter.enable, { "Enable", "Enable", 0, 1, 1, "On" });
    expectParameter(p.filter.cutoff, { "Cutoff", "Cutoff", 10, 12000, 8000, "8000" });
    expectParameter(p.filter.resonance, { "Resonance", "Resonance", 0.1f, 3, 1, "1" });
    expectParameter(p.filter.keyTracking, { "KeyTracking", "Key Tracking", 0, 1, 1, "1" });
    expectParameter(p.adsr.attack, { "Attack", "Attack", 0.005f, 1, 0.005f, "0.005" });
    expectParameter(p.adsr.decay, { "Decay", "Decay", 0.005f, 1, 1, "1" });
    expectParameter(p.adsr.sustain, { "Sustain", "Sustain", 0.005f, 1, 1, "1" });
    expectParameter(p.adsr.release, { "Release", "Release", 0.005f, 1, 0.01f, "0.01" });

    // Mid-travel of the volumes: -15 dB for an oscillator, 0 dB for the sub.
    EXPECT_NEAR(p.oscillators[0].volume.parameter->convertFrom0to1(0.5f), VolumeParameter::gainFromDecibels(-15.0f), 1e-4f);
    EXPECT_NEAR(p.sub.subVolume.parameter->convertFrom0to1(0.5f), 1.0f, 1e-4f);
    // Floats move in steps of 0.01, their ends included.
    EXPECT_FLOAT_EQ(p.filter.cutoff.parameter->getNormalisableRange().interval, 0.01f);
    juce::RangedAudioParameter& releaseParameter = *p.adsr.release.parameter;
    auto& release = *p.adsr.release.parameter;
    // The 0.01 grid counts from zero, not from the minimum of 0.005: 0.2371 becomes 0.24, where
    // steps from the minimum would give 0.235. 0.0149 rounds down to 0.01, and 0 is raised to the
    // minimum, which is not on the grid itself.
    for (auto [set, expected] : { std::pair { 0.0f, 0.005f }, { 0.01f, 0.01f }, { 0.0149f, 0.01f }, { 0.2371f, 0.24f }, { 1.0f, 1.0f } })
    {
        release.setValueNotifyingHost(release.convertTo0to1(set));
        EXPECT_FLOAT_EQ(release.get(), expected) << set;
    }
    releaseParameter.setValueNotifyingHost(releaseParameter.getDefaultValue());
    EXPECT_FLOAT_EQ(release.get(), 0.01f);
    EXPECT_EQ(p.oscillators[0].type.parameter->choices[70], "Skinny");
}

TEST(SynthParams, IntegerAndBoolParametersSnapToWholeValues)
{
    Params p;
    auto& octave = *p.sub.subOctave.parameter;
    octave.setValueNotifyingHost(0.0f);
    EXPECT_EQ(octave.get(), -3);
    // -3 + 0.4 * 6 is -0.6, which rounds to -1.
    octave.setValueNotifyingHost(0.4f);
    EXPECT_EQ(octave.get(), -1);
    EXPECT_EQ(octave.getCurrentValueAsText(), "-1");

    auto& enable = *p.filter.enable.parameter;
    enable.setValueNotifyingHost(0.4f);
    EXPECT_FALSE(enable.get());
    enable.setValueNotifyingHost(0.6f);
    EXPECT_TRUE(enable.get());

    auto& unison = *p.oscillators[2].unison->unison.parameter;
    unison.setValueNotifyingHost(0.7f);
    EXPECT_EQ(unison.get(), 2);
}

// The list is not const because reflect() also serves loading, where it changes the values.
nlohmann::json save(ParamList& list, int mode)
{
    Json::Saver saver({ mode, 0 });
    list.reflect(saver);
    return saver.getJson();
}

TEST(SynthParams, ASoundSavedAsTextsLoadsBackUnchanged)
{
    for (int mode : { ReflectorBase::presetMode, ReflectorBase::instanceMode })
    {
        Params source;
        // The fixed seed gives both modes the same sound and makes a failure repeatable.
        juce::Random random(1234);
        forEachParameter(source, [&](juce::RangedAudioParameter& parameter) {
            parameter.setValueNotifyingHost(random.nextFloat());
        });

        const auto stored = save(source, mode);
        EXPECT_EQ(stored["Oscillators"]["OSC 1"]["Unison"].size(), 3u);

        Params loaded;
        // The loader is given a copy so that stored stays as saved for the last check.
        auto copy = stored;
        Json::Loader loader({ mode, 0 }, copy);
        loaded.reflect(loader);

        std::vector<float> expected, actual;
        std::vector<juce::String> expectedTexts, actualTexts;
        forEachParameter(source, [&](juce::RangedAudioParameter& p) {
            expected.push_back(p.convertFrom0to1(p.getValue()));
            expectedTexts.push_back(p.getParameterID() + "=" + p.getCurrentValueAsText());
        });
        forEachParameter(loaded, [&](juce::RangedAudioParameter& p) {
            actual.push_back(p.convertFrom0to1(p.getValue()));
            actualTexts.push_back(p.getParameterID() + "=" + p.getCurrentValueAsText());
        });

        EXPECT_EQ(actualTexts, expectedTexts) << mode;
        // The loop indexes expected by the size of actual, so unequal lengths must stop the test
        // here.
        ASSERT_EQ(actual.size(), expected.size());
        // Decibel texts have two decimals (a gain within 0.06 %); every other value comes back exact.
        for (size_t i = 0; i < actual.size(); ++i)
        {
            // Rounding to two decimals is off by at most 0.005 dB, a factor of 10^(0.005 / 20),
            // about 1.00058, which stays within 6e-4. The tolerance is relative, so a larger gain
            // may differ by more.
            const auto tolerance = expectedTexts[i].endsWith(" dB") ? std::abs(expected[i]) * 6e-4f : 0.0f;
            EXPECT_NEAR(actual[i], expected[i], tolerance) << expectedTexts[i];
        }
        // Saving once more shows that the round trip settles: a gain rounded by its text must give
        // the same text again.
        EXPECT_EQ(save(loaded, mode), stored) << mode;
    }
}
} // namespace
} // namespace Kesh::Audio::WavetableSynth
