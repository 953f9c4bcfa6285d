/*
 * Turns device data into display text and applies the channel limits, in free functions that keep
 * no state; flipPair() reduces channels to pairs and leaves the limits to flipBit().
 */
#include "standalone/settings/SettingsTexts.h"

namespace Kesh::GUI::Standalone::Settings
{
juce::String pairName(const juce::String& first, const juce::String& second)
{
    juce::String common;
    for (int j = 0; j < first.length(); ++j)
        if (first.substring(0, j).equalsIgnoreCase(second.substring(0, j)))
            common = first.substring(0, j);

    while (common.isNotEmpty() && ! juce::CharacterFunctions::isWhitespace(common.getLastCharacter()))
        common = common.dropLastCharacters(1);

    return first.trim() + " + " + second.substring(common.length()).trim();
}

juce::StringArray channelRows(const juce::StringArray& names, bool stereoPairs)
{
    if (! stereoPairs)
        return names;

    juce::StringArray rows;
    for (int i = 0; i < names.size(); i += 2)
        rows.add(i + 1 < names.size() ? pairName(names[i], names[i + 1]) : names[i].trim());
    return rows;
}

juce::String sampleRateText(double rate)
{
    return juce::String(juce::roundToInt(rate)) + " Hz";
}

juce::String bufferSizeText(int samples, double rate)
{
    const auto effectiveRate = rate > 0.0 ? rate : 48000.0;
    return juce::String(samples) + " samples (" + juce::String(samples * 1000.0 / effectiveRate, 1) + " ms)";
}

juce::String midiOutputIdentifierFor(int selectedId, const juce::Array<juce::MidiDeviceInfo>& snapshot)
{
    if (selectedId >= 1 && selectedId <= snapshot.size())
        return snapshot.getReference(selectedId - 1).identifier;
    return {};
}

void flipBit(juce::BigInteger& bits, int bit, int minNumber, int maxNumber)
{
    const auto active = bits.countNumberOfSetBits();
    if (bits[bit])
    {
        if (active > minNumber)
            bits.setBit(bit, false);
        return;
    }

    if (active >= maxNumber && active > 0)
    {
        // With a maximum of 2, setting bit 3 in {0, 1} gives {1, 3}; setting bit 0 in {2, 3} gives
        // {0, 2}.
        const auto lowest = bits.findNextSetBit(0);
        bits.setBit(lowest < bit ? lowest : bits.getHighestBit(), false);
    }
    bits.setBit(bit, true);
}

void flipPair(juce::BigInteger& channels, int row, int minNumber, int maxNumber)
{
    juce::BigInteger pairs;
    // One active channel makes its pair active, and the pair is written back whole: with channel 0
    // on and room for two pairs, toggling row 1 leaves channels 0 to 3 on.
    for (int k = 0; k < 128; ++k)
        pairs.setBit(k, channels[2 * k] || channels[2 * k + 1]);

    flipBit(pairs, row, minNumber / 2, maxNumber / 2);

    for (int i = 0; i < 256; ++i)
        channels.setBit(i, pairs[i / 2]);
}
} // namespace Kesh::GUI::Standalone::Settings
