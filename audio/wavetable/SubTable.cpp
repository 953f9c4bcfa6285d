/*
 * Builds the shared sine table in a factory lambda handed to the singleton holder; the other
 * lookup passes no factory.
 */
#include "audio/wavetable/SubTable.h"

#include "framework/singleton/Singleton.h"


namespace Kesh::Audio::WavetableSynth
{
SubTable::SubTable() : juce::AudioBuffer<float>(1, sineLength) {}

SubTable::SubTable(int numChannels, int numSamples) : juce::AudioBuffer<float>(numChannels, numSamples) {}

const SubTable& SubTable::getInstance()
{
    return Singleton::getInstance<SubTable>([] {
        auto table = std::make_unique<SubTable>();
        auto* samples = table->getWritePointer(0);
        const auto step = juce::MathConstants<float>::twoPi * (1.0f / (float) sineLength);

        // Each angle comes from i itself, not a running sum, so rounding errors do not pile up: i
        // = 50000 gives about pi / 2, the peak.
        for (int i = 0; i < sineLength; ++i)
            samples[i] = std::sin((float) i * step);

        return table;
    });
}

const SubTable* SubTable::getInstanceIfBuilt() noexcept
{
    return Singleton::getInstanceWithoutCreating<SubTable>();
}

} // namespace Kesh::Audio::WavetableSynth
