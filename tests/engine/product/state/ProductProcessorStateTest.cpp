/*
 * Runs the complete processor shell and checks which values travel by which route. One shell is
 * changed and saved to a block, and a newly made one restores it, so a value can match only if the
 * block carried it. The arpeggiator parameters must come through that route but stay untouched by
 * a preset load or an undo snapshot.
 */
#include "StateTestSupport.h"

#include "plugin/processor/Base.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Testing;

using Shell = Audio::Plugin::Processor<ArpState>;

juce::AudioProcessorParameter& host(juce::AudioProcessor& processor, const juce::String& id)
{
    return hostParameter(processor, id);
}

const char* const arpeggiatorIds[] = { "Transpose", "Octave", "Key", "Quantize", "Retrigger",
                                       "Arp-Active", "Tempo-Sync", "BPM", "Tune" };

// Every arpeggiator host parameter moved to its other end.
void moveArpeggiatorParameters(juce::AudioProcessor& processor)
{
    for (const auto* id : arpeggiatorIds)
    {
        auto& parameter = host(processor, id);
        // Picks the end farther from the default, so the value always changes: Key starts at 0 and
        // goes to 1, while Arp-Active starts on and goes to 0.
        parameter.setValue(parameter.getDefaultValue() < 0.5f ? 1.0f : 0.0f);
    }
}

std::map<std::string, float> arpeggiatorValues(juce::AudioProcessor& processor)
{
    std::map<std::string, float> values;
    for (const auto* id : arpeggiatorIds)
        values[id] = host(processor, id).getValue();
    return values;
}

TEST(ProductProcessorState, TheProcessorShowsTheHostParametersAndLoadsTheDefaults)
{
    Shell processor;
    // The length of hostIds in ProductParamsTest.cpp. The bypass is not among them and reaches the
    // host through getBypassParameter, checked below.
    EXPECT_EQ(processor.getParameters().size(), 37);
    EXPECT_EQ(processor.getStateRef().name, "WELCOME");
    EXPECT_EQ(processor.getStateRef().synthPreset.name, "Spacey Piano");
    EXPECT_EQ(processor.getBypassParameter(), processor.getStateRef().bypass.parameter);
}

TEST(ProductProcessorState, OnlyTheHostStateCarriesTheArpeggiatorParameters)
{
    Shell source;
    moveArpeggiatorParameters(source);
    const auto moved = arpeggiatorValues(source);
    juce::MemoryBlock blob;
    source.getStateInformation(blob);

    Shell restored;
    // Without a difference beforehand, the equality after the restore would prove nothing.
    ASSERT_NE(arpeggiatorValues(restored), moved);
    restored.setStateInformation(blob.getData(), (int) blob.getSize());
    EXPECT_EQ(arpeggiatorValues(restored), moved);

    // An arpeggiator preset and an undo snapshot leave them alone.
    auto& state = restored.getStateRef();
    ASSERT_FALSE(state.loadFromFile(state.getDefaultPresetFile()).is_null());
    EXPECT_EQ(arpeggiatorValues(restored), moved);

    Shell fresh;
    // The snapshot comes from a shell whose arpeggiator values are still at their defaults. Had it
    // carried them, loading it would reset the moved values.
    loadTree(state, saveTree(fresh.getStateRef(), ReflectorBase::instanceMode, ReflectorBase::undoPurpose),
             ReflectorBase::instanceMode, ReflectorBase::undoPurpose);
    EXPECT_EQ(arpeggiatorValues(restored), moved);
}

TEST(ProductProcessorState, TheHostStateCarriesTheSoundWithItsMasterLevel)
{
    Shell source;
    auto& volume = host(source, "Synth-Volume");
    // The master level is left out of presets but kept in the instance state, so this value shows
    // that the host block is saved as the latter.
    volume.setValue(volume.getValueForText("-9.00 dB"));
    auto& cutoff = host(source, "Filter-Cutoff");
    cutoff.setValue(0.125f);
    juce::MemoryBlock blob;
    source.getStateInformation(blob);

    Shell restored;
    restored.setStateInformation(blob.getData(), (int) blob.getSize());
    EXPECT_EQ(host(restored, "Synth-Volume").getCurrentValueAsText(), "-9.00 dB");
    EXPECT_EQ(host(restored, "Filter-Cutoff").getCurrentValueAsText(), cutoff.getCurrentValueAsText());
}
} // namespace
