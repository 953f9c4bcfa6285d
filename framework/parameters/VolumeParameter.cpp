#include "framework/parameters/VolumeParameter.h"

#include "framework/parameters/Parameter.h"

#include <cmath>

namespace Kesh::Audio
{
namespace
{
constexpr float silenceDb = -100.0f;

juce::NormalisableRange<float> makeRange(float minDb, float maxDb, float centreDb)
{
    const auto gMin = VolumeParameter::gainFromDecibels(minDb);
    const auto gMax = VolumeParameter::gainFromDecibels(maxDb);
    const auto gCentre = VolumeParameter::gainFromDecibels(centreDb);
    const auto start = std::min(gMin, gMax);
    const auto end = std::max(gMin, gMax);

    // A centre outside the open range (or an empty range) has no skew that places it mid-travel;
    // JUCE asserts on a skew that is not positive and finite, so such a range stays linear.
    auto skew = 1.0f;
    if (end > start)
    {
        const auto proportion = (gCentre - start) / (end - start);
        if (proportion > 0.0f && proportion < 1.0f)
            skew = -0.6931472f / std::log(proportion);
    }
    return { start, end, 0.0f, skew, false };
}

juce::AudioParameterFloatAttributes makeAttributes()
{
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction([](float gain, int maximumLength) {
            const auto text = VolumeParameter::textFromGain(gain);
            return maximumLength > 0 ? text.substring(0, maximumLength) : text;
        })
        .withValueFromStringFunction([](const juce::String& text) { return VolumeParameter::gainFromText(text); });
}
} // namespace

VolumeParameter::VolumeParameter(juce::ParameterID id,
                                 const juce::String& name,
                                 float minDb,
                                 float maxDb,
                                 float centreDb,
                                 float defaultDb)
    : juce::AudioParameterFloat(id, name, makeRange(minDb, maxDb, centreDb), gainFromDecibels(defaultDb), makeAttributes())
{
}

float VolumeParameter::gainFromDecibels(float db)
{
    return db > silenceDb ? std::pow(10.0f, db / 20.0f) : 0.0f;
}

juce::String VolumeParameter::textFromGain(float gain)
{
    const auto db = gain > 0.0f ? std::max(silenceDb, 20.0f * std::log10(gain)) : silenceDb;
    // A unity gain that went through the skewed normalised form comes back a hair below 1; round
    // first so it reads "0.00 dB" rather than "-0.00 dB".
    auto hundredths = std::round(db * 100.0f);
    if (hundredths == 0.0f)
        hundredths = 0.0f;
    return juce::String(hundredths / 100.0f, 2) + " dB";
}

float VolumeParameter::gainFromText(const juce::String& text)
{
    return gainFromDecibels((float) Parameters::leadingNumber(text));
}
} // namespace Kesh::Audio
