#pragma once

#include "engine/product/state/SynthParams.h"
#include "plugin/presets/Base.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
// The synthesiser's sound as a preset class of its own, beside the arpeggiator presets: its files
// live in "Sounds" folders, carry the product text followed by " Sounds" and hold the sound's
// parameter list under "Params". Loading a sound changes `params` only. Message thread, as every
// preset class.
class SynthPreset : public Presets::Base
{
public:
    // The user documents folder + "Sounds".
    juce::File getUserFolder() const override;
    // "Velorin-arp Sounds": an arpeggiator preset is no sound and a sound no arpeggiator preset.
    juce::String getProductName() const override;
    // "Basics/Spacey Piano.json" in the shared folder.
    juce::File getDefaultPresetFile() const override;
    // "FactorySounds.zip" in "BinaryData".
    Binaries::Resource getFactoryArchive() const override;
    // The data folder + "Sounds".
    juce::File getSharedFolder() const override;
    // "Params" → the parameter list as display texts.
    void reflectContent(ReflectorBase& reflector) override;

    SynthParams params;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
