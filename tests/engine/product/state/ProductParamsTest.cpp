/*
 * Checks the parameters a host sees against the state they belong to. Registered adds the state's
 * list to a bare processor, which then shows forwarding parameters; a host value travels through
 * one of these to its target somewhere in the state, such as an oscillator of the sound or the
 * swing of the live pattern. The tests cover the ids and their order, the texts and defaults, and
 * writing through to the target. The last two look at the state alone, without a processor.
 */
#include "StateTestSupport.h"

#include "plugin/params/InnerProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;

// The position counts as well as the id: entry i is compared with the processor's parameter i. A
// parameter added, removed or moved needs the same change here, and the count of 37 in
// ProductProcessorStateTest.cpp must follow.
const char* const hostIds[] = {
    "Transpose", "Octave", "Key", "Quantize", "Retrigger", "Swing", "Swing-Ref", "Enable-Synth",
    "Synth-Volume", "Unison-Voices", "Unison-Amount", "OSC-1-Enable", "OSC-1-Octave", "OSC-1-Volume",
    "OSC-2-Enable", "OSC-2-Octave", "OSC-2-Volume", "Sub-Octave", "Sub-Volume", "ADSR-Attack",
    "ADSR-Decay", "ADSR-Sustain", "ADSR-Release", "Filter-Enable", "Filter-Cutoff", "Filter-Reso",
    "Filter-Key-Tracking", "Delay-Analog", "Delay-Time-Free", "Delay-Time-Sync", "Delay-Mode",
    "Delay-Feedback", "Delay-Mix", "Arp-Active", "Tempo-Sync", "BPM", "Tune",
};

// The state's list registered with a bare processor, as the processor shell does it.
struct Registered
{
    Registered()
    {
        state.params.addToProcessor(processor.get());
    }

    juce::AudioProcessorParameter& host(const juce::String& id) const { return hostParameter(*processor, id); }

    // Declared first so that the state's holders go before the processor's forwarding parameters,
    // as in the product.
    std::unique_ptr<juce::AudioProcessor> processor = Audio::createInnerProcessor();
    ArpState state;
};

TEST(ProductParams, AFreshStateExposesExactlyTheHostIdsInOrderNamedAfterThem)
{
    Registered r;
    const auto& parameters = r.processor->getParameters();
    // Must stop on a mismatch, because the loop runs to the processor's count while indexing
    // hostIds.
    ASSERT_EQ(parameters.size(), (int) std::size(hostIds));

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* hosted = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameters[i]);
        ASSERT_NE(hosted, nullptr) << i;
        EXPECT_EQ(hosted->getParameterID(), hostIds[i]);
        // Every hyphen becomes a space, so "OSC-1-Volume" is shown as "OSC 1 Volume". The 100 is
        // the longest name length asked for.
        EXPECT_EQ(hosted->getName(100), juce::String(hostIds[i]).replace("-", " "));
        EXPECT_EQ(hosted->getVersionHint(), 1) << hostIds[i];
    }
}

TEST(ProductParams, BypassIsNoHostParameter)
{
    Registered r;
    // A forwarding parameter is a different object from its target, so the search by pointer alone
    // would miss a forwarded bypass; the names are checked as well.
    EXPECT_EQ(r.processor->getParameters().indexOf(r.state.bypass.parameter), -1);
    for (auto* parameter : r.processor->getParameters())
        EXPECT_NE(parameter->getName(100), "Bypass");
}

TEST(ProductParams, HostParametersShowTheirTargetsRangesDefaultsAndTexts)
{
    struct Case
    {
        const char* id;
        const char* current; // right after construction
        const char* lowest;  // at 0
        const char* highest; // at 1
    };
    // Texts are compared exactly, including decimals and units. The ends follow the normalised
    // value, not musical size: Quantize runs from "4/4" at 0 to "1/32" at 1.
    const Case cases[] = {
        { "Transpose", "0", "-12", "12" },
        { "Octave", "0", "-3", "3" },
        { "Key", "C", "C", "B" },
        { "Quantize", "1/4", "4/4", "1/32" },
        { "Retrigger", "Off", "Off", "On" },
        { "Swing", "0%", "-200%", "200%" },
        { "Swing-Ref", "1/4", "1/8", "1/2" },
        { "Enable-Synth", "On", "Off", "On" },
        { "Synth-Volume", "0.00 dB", "-100.00 dB", "3.00 dB" },
        { "Unison-Voices", "1", "1", "2" },
        { "Unison-Amount", "0.50", "0.00", "1.00" },
        { "OSC-1-Enable", "On", "Off", "On" },
        { "OSC-1-Octave", "0", "-3", "3" },
        { "OSC-1-Volume", "0.00 dB", "-100.00 dB", "6.00 dB" },
        { "OSC-2-Enable", "On", "Off", "On" },
        { "Sub-Octave", "-2", "-3", "3" },
        { "Sub-Volume", "0.00 dB", "-100.00 dB", "3.00 dB" },
        { "Delay-Time-Sync", "1/4", "1/2", "1/32" },
        { "Delay-Mode", "Sync", "Sync", "Free" },
        { "Arp-Active", "On", "Off", "On" },
        { "Tempo-Sync", "On", "Off", "On" },
        { "BPM", "120.00", "1.00", "999.00" },
        { "Tune", "440.00", "430.00", "450.00" },
    };

    Registered r;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        auto& p = r.host(c.id);
        EXPECT_EQ(p.getCurrentValueAsText(), c.current);
        // getText formats the value it is given and leaves the parameter where it is, so reading
        // both ends does not disturb the state.
        EXPECT_EQ(p.getText(0.0f, 100), c.lowest);
        EXPECT_EQ(p.getText(1.0f, 100), c.highest);
    }

    // The synthesiser's own ranges and defaults come through unchanged.
    const std::pair<const char*, float> defaults[] = {
        { "ADSR-Attack", 0.005f }, { "ADSR-Decay", 1.0f }, { "ADSR-Sustain", 1.0f }, { "ADSR-Release", 0.01f },
        { "Filter-Cutoff", 8000.0f }, { "Filter-Reso", 1.0f }, { "Filter-Key-Tracking", 1.0f },
        { "Delay-Analog", 0.5f }, { "Delay-Time-Free", 0.1f }, { "Delay-Feedback", 0.1f }, { "Delay-Mix", 0.0f },
    };
    for (const auto& [id, plain] : defaults)
    {
        SCOPED_TRACE(id);
        // These casts are to references, so a parameter of another type throws instead of giving
        // null.
        auto& forwarding = dynamic_cast<Audio::ForwardingParameter&>(r.host(id));
        auto& target = dynamic_cast<juce::RangedAudioParameter&>(forwarding.getTarget());
        // The forwarding parameter's normalised value is converted with the target's own range,
        // which works only while both use the same scale. Near 8000 neighbouring floats lie about
        // 0.0005 apart, so for Filter-Cutoff the 1e-4 tolerance accepts nothing but 8000 itself.
        EXPECT_NEAR(target.convertFrom0to1(forwarding.getValue()), plain, 1e-4);
        EXPECT_NEAR(target.convertFrom0to1(forwarding.getDefaultValue()), plain, 1e-4);
    }
}

TEST(ProductParams, TheHostSetsTheTargetsItForwardsTo)
{
    Registered r;
    auto& transpose = r.host("Transpose");
    // setValue takes a normalised value, so the text is first converted by the parameter, then
    // read back from the target as the plain number 5.
    transpose.setValue(transpose.getValueForText("5"));
    EXPECT_EQ(r.state.params.transpose.parameter->get(), 5);

    auto& volume = r.host("OSC-2-Volume");
    volume.setValue(volume.getValueForText("-6.00 dB"));
    // Ids count oscillators from one and the array from zero, so "OSC-2-Volume" reaches
    // oscillators[1].
    EXPECT_EQ(r.state.synthPreset.params.synth.oscillators[1].volume.parameter->getCurrentValueAsText(), "-6.00 dB");

    auto& swingRef = r.host("Swing-Ref");
    swingRef.setValue(1.0f);
    // The normalised 1 picks the last choice, index 2, which the table above shows as "1/2".
    EXPECT_EQ(r.state.livePatterns.live.transport.swingRef.parameter->getIndex(), 2);
}

TEST(ProductParams, OnlyTheFirstTwoOscillatorsAreSwitchedOn)
{
    ArpState state;
    // Oscillators 2 and 3 have no entry in hostIds, so their switches can only be read from the
    // state itself.
    const auto& oscillators = state.synthPreset.params.synth.oscillators;
    EXPECT_TRUE(oscillators[0].enable.parameter->get());
    EXPECT_TRUE(oscillators[1].enable.parameter->get());
    EXPECT_FALSE(oscillators[2].enable.parameter->get());
    EXPECT_FALSE(oscillators[3].enable.parameter->get());
    EXPECT_EQ(state.synthPreset.params.synth.sub.subOctave.parameter->get(), -2);
}

TEST(ProductParams, TheSoundListHoldsTheGlobalsThenTheSynthesiserAndKeepsMasterOutOfPresets)
{
    ArpState state;
    const auto& sound = state.synthPreset.params;
    std::vector<juce::String> ids;
    for (const auto& entry : sound.getParams())
        ids.push_back(entry.id);
    // Vector equality checks the order as well as the ids, and fails on an extra entry.
    EXPECT_EQ(ids, (std::vector<juce::String> { "Unison", "UnisonAmount", "SynthEnable", "Master" }));
    ASSERT_EQ(sound.getLists().size(), 1u);
    EXPECT_EQ(sound.getLists()[0].name, "Synth");

    EXPECT_FALSE(sound.master.inPresets);
    EXPECT_TRUE(sound.master.inInstanceState);
    // The sound's parameters belong to an inner processor, never the main one.
    EXPECT_NE(sound.getProcessor(), nullptr);
    // The arpeggiator's own list reflects nothing of its own.
    EXPECT_TRUE(state.params.getParams().empty());
    // Both are empty even though addToProcessor on this same object produces the host parameters:
    // being registered with the host does not put a parameter into these lists.
    EXPECT_TRUE(state.params.getLists().empty());
}
} // namespace
