/*
 * Checks a volume parameter that stores linear gain but takes its limits and shows its text in
 * decibels. The factory passes decibels in; the tests then follow a value from normalised position
 * to gain to text and back, with the centre setting the skew of the range.
 */
#include "framework/parameters/VolumeParameter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Kesh::Audio::VolumeParameter;

VolumeParameter makeVolume(float minDb, float maxDb, float centreDb, float defaultDb)
{
    // The braced return builds the parameter in the caller's variable, so it need not be copied or
    // moved.
    return { juce::ParameterID { "Volume", 1 }, "Volume", minDb, maxDb, centreDb, defaultDb };
}

TEST(ParametersVolume, RangeIsInGainsWithTheCentreMidTravel)
{
    auto p = makeVolume(-100.0f, 0.0f, -20.0f, 0.0f);
    const auto& range = p.getNormalisableRange();
    // The bottom, -100 dB, becomes gain 0 and not 0.00001.
    EXPECT_EQ(range.start, 0.0f);
    EXPECT_EQ(range.end, 1.0f);
    EXPECT_EQ(range.interval, 0.0f);
    // -20 dB is gain 0.1, and 0.5 ^ (1 / 0.301) is 0.1, so mid travel lands on the centre.
    EXPECT_NEAR(range.skew, std::log(0.5) / std::log(0.1), 1e-6);
    EXPECT_NEAR(range.skew, 0.301, 1e-3);
    EXPECT_NEAR(range.convertFrom0to1(0.5f), 0.1f, 1e-6);

    auto synth = makeVolume(-100.0f, 6.0f, -15.0f, 0.0f);
    EXPECT_NEAR(synth.getNormalisableRange().convertFrom0to1(0.5f), std::pow(10.0f, -15.0f / 20.0f), 1e-6);
    EXPECT_FLOAT_EQ(synth.get(), 1.0f);
    EXPECT_EQ(synth.getLabel(), "");
}

TEST(ParametersVolume, ShowsGainsInDecibels)
{
    struct Case
    {
        float gain;
        const char* text;
    };
    const Case cases[] = {
        { 1.0f, "0.00 dB" }, { 0.5f, "-6.02 dB" }, { 0.0f, "-100.00 dB" }, { 1e-6f, "-100.00 dB" }, { -1.0f, "-100.00 dB" }, { 1.4125376f, "3.00 dB" },
    };
    auto volume = makeVolume(-100.0f, 3.0f, 0.0f, 0.0f);
    juce::AudioProcessorParameter& p = volume;
    for (const auto& c : cases)
    {
        EXPECT_EQ(VolumeParameter::textFromGain(c.gain), c.text) << c.gain;
        // A negative gain lies outside the range and has no normalised position, so just the
        // static function is tested with it.
        if (c.gain >= 0.0f)
            EXPECT_EQ(p.getText(volume.convertTo0to1(c.gain), 0), c.text) << c.gain;
    }
}

TEST(ParametersVolume, UnityThroughTheNormalisedFormReadsZeroDecibels)
{
    auto volume = makeVolume(-100.0f, 3.0f, 0.0f, 0.0f);
    juce::AudioProcessorParameter& p = volume;
    EXPECT_EQ(p.getCurrentValueAsText(), "0.00 dB");
    // The trip through the skewed range may land a hair below gain 1, which must not show as -0.00
    // dB.
    p.setValueNotifyingHost(p.getDefaultValue());
    EXPECT_EQ(p.getCurrentValueAsText(), "0.00 dB");
}

TEST(ParametersVolume, ParsesTheLeadingNumberAsDecibels)
{
    struct Case
    {
        const char* text;
        float gain;
    };
    // Text without a number counts as 0 dB, which is gain 1, while -100 dB and below give gain 0.
    const Case cases[] = {
        { "-6.02 dB", 0.500035f }, { "0 dB", 1.0f }, { "-100.00 dB", 0.0f }, { "-120", 0.0f }, { "3", 1.4125376f }, { "loud", 1.0f },
    };
    auto volume = makeVolume(-100.0f, 3.0f, 0.0f, 0.0f);
    juce::AudioProcessorParameter& p = volume;
    for (const auto& c : cases)
    {
        EXPECT_NEAR(VolumeParameter::gainFromText(c.text), c.gain, 1e-4) << c.text;
        EXPECT_NEAR(volume.convertFrom0to1(p.getValueForText(c.text)), c.gain, 1e-4) << c.text;
    }
}

TEST(ParametersVolume, ATextRoundTripKeepsTheValue)
{
    auto volume = makeVolume(-100.0f, 6.0f, -15.0f, 0.0f);
    juce::AudioProcessorParameter& p = volume;
    for (auto normalised : { 0.0f, 0.1f, 0.37f, 0.5f, 0.9f, 1.0f })
    {
        p.setValue(normalised);
        const auto text = p.getCurrentValueAsText();
        // Moves the value away, so a match has to come from the text. Texts are compared because
        // two decimals lose part of the value.
        p.setValue(0.42f);
        p.setValue(p.getValueForText(text));
        EXPECT_EQ(p.getCurrentValueAsText(), text);
    }
}

TEST(ParametersVolume, ACentreAtAnEndGivesALinearRange)
{
    // The centre equals the start, gain 0, whose logarithm gives no usable skew.
    auto p = makeVolume(-100.0f, 0.0f, -100.0f, 0.0f);
    EXPECT_EQ(p.getNormalisableRange().skew, 1.0f);
}
} // namespace
