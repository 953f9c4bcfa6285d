/*
 * Tells the preset base class where sounds live and what they contain: user and shared folders,
 * the default file, the factory archive, and one "Params" child holding the values.
 */
#include "engine/product/state/SynthPreset.h"

#include "framework/files/DataFolders.h"
#include "framework/reflection/ReflectorBase.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
juce::File SynthPreset::getUserFolder() const
{
    return Files::getUserDocumentsFolder().getChildFile("Sounds");
}

juce::String SynthPreset::getProductName() const
{
    return Presets::Base::getProductName() + " Sounds";
}

juce::File SynthPreset::getDefaultPresetFile() const
{
    // Resolves to Sounds/Basics/Spacey Piano.json below the data folder, so it moves along with
    // getSharedFolder.
    return getSharedFolder().getChildFile("Basics").getChildFile("Spacey Piano.json");
}

Binaries::Resource SynthPreset::getFactoryArchive() const
{
    return { "FactorySounds.zip", Binaries::Namespaces::binaryData };
}

juce::File SynthPreset::getSharedFolder() const
{
    return Files::getDataFolder().getChildFile("Sounds");
}

void SynthPreset::reflectContent(ReflectorBase& reflector)
{
    // If the reflector gives no "Params" child, the sound's values stay as they are.
    if (auto* child = reflector.getChild("Params"))
        params.reflect(*child);
}
} // namespace Kesh::Audio::Plugins::VelorinArp
