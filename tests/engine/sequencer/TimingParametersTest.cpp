/*
 * Pins how tempo, swing, denominator and numerator parameters turn text and normalised 0 to 1
 * values into stored ones, and how they read back. TransportControl combines its swing percentage
 * and reference note into one settings value. The denominator and numerator work on an int owned
 * by the caller: they write it directly and run a callback when their write changes it.
 */
#include "engine/sequencer/TransportControl.h"
#include "engine/sequencer/modifiers/MusicalTimeParam.h"

#include <gtest/gtest.h>

using namespace Kesh::Sequencer;
using namespace Kesh::Sequencer::Modifiers;

TEST(TimingParameters, TempoTextIsSnappedClampedAndShownWhole)
{
    struct Case
    {
        const char* text;
        float stored;
        const char* shown;
    };
    // The shown text drops the fraction without rounding, so 120.7 is stored as 120.7 but shown as
    // 120. Text without a leading number ends at the minimum of 1, as do 0 and -20, and 5000 is
    // cut to 999.
    const Case cases[] {
        { "120.56789", 120.5679f, "120" }, { "0", 1.0f, "1" },       { "5000", 999.0f, "999" },
        { "120.7 BPM", 120.7f, "120" },    { "bpm", 1.0f, "1" },     { "-20", 1.0f, "1" },
    };
    for (const auto& c : cases)
    {
        BPMParameter bpm;
        bpm.setFromText(c.text);
        EXPECT_FLOAT_EQ(bpm.getPlainValue(), c.stored) << c.text;
        EXPECT_EQ(bpm.getCurrentText(), c.shown) << c.text;
    }
}

TEST(TimingParameters, TempoNormalisedFormPutsOneHundredFiftyInTheMiddle)
{
    BPMParameter bpm;
    EXPECT_FLOAT_EQ(bpm.getPlainValue(), 100.0f);
    EXPECT_NEAR(bpm.getValue(), bpm.getDefaultValue(), 1e-6);

    // The scale is skewed: 0.5 maps to 150, although the arithmetic middle of 1 to 999 is 500.
    // Writing 2 is clamped, so both forms read back as the maximum.
    bpm.setValueNotifyingHost(0.5f);
    EXPECT_NEAR(bpm.getPlainValue(), 150.0f, 0.01f);
    EXPECT_NEAR(bpm.getValue(), 0.5f, 1e-6);
    bpm.setValueNotifyingHost(1.0f);
    EXPECT_FLOAT_EQ(bpm.getPlainValue(), 999.0f);
    bpm.setValueNotifyingHost(0.0f);
    EXPECT_FLOAT_EQ(bpm.getPlainValue(), 1.0f);
    bpm.setValueNotifyingHost(2.0f);
    EXPECT_FLOAT_EQ(bpm.getPlainValue(), 999.0f);
    EXPECT_FLOAT_EQ(bpm.getValue(), 1.0f);
}

TEST(TimingParameters, ASavedTempoKeepsItsWholeBeats)
{
    BPMParameter bpm;
    bpm.setFromText("128.75");
    BPMParameter restored;
    // Only the shown text is carried over, so the .75 is lost.
    restored.setFromText(bpm.getCurrentText());
    EXPECT_FLOAT_EQ(restored.getPlainValue(), 128.0f);
}

TEST(TimingParameters, TheTransportStartsStoppedAtOneHundredBpmWithStraightSwing)
{
    TransportControl transport;
    EXPECT_FALSE(transport.playing.load());
    EXPECT_FALSE(transport.freeRunning.load());
    EXPECT_EQ(transport.ppqPosition.load(), 0.0);
    EXPECT_EQ(transport.timeInSamples.load(), 0);
    EXPECT_FLOAT_EQ(transport.bpm.getPlainValue(), 100.0f);

    auto& swing = *transport.swing.parameter;
    EXPECT_EQ(swing.getParameterID(), "Swing");
    EXPECT_EQ(swing.getName(100), "Swing");
    EXPECT_EQ(swing.getRange().getStart(), -200);
    EXPECT_EQ(swing.getRange().getEnd(), 200);
    EXPECT_EQ(swing.get(), 0);

    auto& reference = *transport.swingRef.parameter;
    EXPECT_EQ(reference.getParameterID(), "SwingRef");
    EXPECT_EQ(reference.getName(100), "SwingRef");
    EXPECT_EQ(reference.choices, (juce::StringArray { "1/8", "1/4", "1/2" }));
    EXPECT_EQ(reference.getIndex(), 1);
    EXPECT_EQ(reference.getCurrentValueAsText(), "1/4");

    EXPECT_TRUE(transport.swing.inPresets);
    EXPECT_TRUE(transport.swing.inInstanceState);
    EXPECT_TRUE(transport.swingRef.inPresets);
    EXPECT_TRUE(transport.swingRef.inInstanceState);

    // No swing is an amount of one half, and the 1/4 reference is a period of 1, so periods count
    // quarter notes.
    const auto settings = transport.getSwingSettings();
    EXPECT_EQ(settings.amount, 0.5);
    EXPECT_EQ(settings.period, 1.0);
}

TEST(TimingParameters, SwingTextsShowPercentAndReadTheLeadingNumber)
{
    TransportControl transport;
    auto& swing = *transport.swing.parameter;
    EXPECT_EQ(swing.getText(0.5f, 100), "0%");
    EXPECT_EQ(swing.getText(0.0f, 100), "-200%");
    // Positions are linear over -200 to 200: 0.5625 * 400 - 200 = 25. Reading text goes the other
    // way, with -250 and 900 clamped to the ends and text without a number taken as 0 percent.
    EXPECT_EQ(swing.getText(0.5625f, 100), "25%");
    EXPECT_FLOAT_EQ(swing.getValueForText("-250"), 0.0f);
    EXPECT_FLOAT_EQ(swing.getValueForText("25%"), 0.5625f);
    EXPECT_FLOAT_EQ(swing.getValueForText("none"), 0.5f);
    EXPECT_FLOAT_EQ(swing.getValueForText("900"), 1.0f);
}

TEST(TimingParameters, TheTransportsSwingSettingsFollowBothParameters)
{
    TransportControl transport;
    transport.swing.parameter->setValueNotifyingHost(1.0f);
    transport.swingRef.parameter->setValueNotifyingHost(0.0f);
    auto settings = transport.getSwingSettings();
    // At 200 percent the amount stops at 0.8995 instead of reaching 0.5 + 200 / 400 = 1. Further
    // down, a normalised 0.75 is 100 percent, which stays under that limit: 0.5 + 100 / 400 =
    // 0.75.
    EXPECT_NEAR(settings.amount, 0.8995, 1e-9);
    EXPECT_EQ(settings.period, 0.5);

    transport.swing.parameter->setValueNotifyingHost(0.75f);
    transport.swingRef.parameter->setValueNotifyingHost(1.0f);
    settings = transport.getSwingSettings();
    EXPECT_NEAR(settings.amount, 0.75, 1e-6);
    EXPECT_EQ(settings.period, 2.0);
}

TEST(TimingParameters, TheDenominatorHasFourPositions)
{
    int target = 12;
    int changes = 0;
    DenumParam denum(target, [&] { ++changes; });
    // 12 is not among the four denominators and reads as position 0, like 16.
    EXPECT_EQ(denum.getValue(), 0.0f);

    struct Case
    {
        int value;
        float normalised;
    };
    for (const auto& c : { Case { 2, 1.0f }, Case { 4, 2.0f / 3.0f }, Case { 8, 1.0f / 3.0f }, Case { 16, 0.0f } })
    {
        target = c.value;
        EXPECT_FLOAT_EQ(denum.getValue(), c.normalised) << c.value;
        EXPECT_EQ(denum.getCurrentText(), juce::String(c.value));
        EXPECT_EQ(denum.getPlainValue(), static_cast<float>(c.value));
    }

    target = 8;
    changes = 0;
    // A value between two positions falls to the lower one, not the nearest: 0.9 lies between 2/3
    // and 1 and gives 4, and 0.2 gives 16.
    denum.setValueNotifyingHost(0.9f);
    EXPECT_EQ(target, 4);
    denum.setValueNotifyingHost(1.0f);
    EXPECT_EQ(target, 2);
    denum.setValueNotifyingHost(0.2f);
    EXPECT_EQ(target, 16);
    EXPECT_EQ(changes, 3);
    // The target already holds 16, the lowest position, so this is no change and no callback runs.
    denum.setValueNotifyingHost(-1.0f);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(denum.getDefaultValue(), 0.75f);

    EXPECT_FALSE(denum.isGestureActive());
    denum.beginGesture();
    EXPECT_TRUE(denum.isGestureActive());
    denum.endGesture();
    EXPECT_FALSE(denum.isGestureActive());
}

TEST(TimingParameters, TheNumeratorStoresAnyValueButListsOneToThirtyTwo)
{
    int target = 4;
    int changes = 0;
    NumParam num(target, [&] { ++changes; });
    // The listed range of 1 to 32 does not limit setInt. Repeating the same value runs no
    // callback.
    num.setInt(40);
    EXPECT_EQ(target, 40);
    EXPECT_EQ(changes, 1);
    num.setInt(40);
    EXPECT_EQ(changes, 1);

    EXPECT_EQ(num.getRange().start, 1.0f);
    EXPECT_EQ(num.getRange().end, 32.0f);
    // This is the value 4 in normalised form: (4 - 1) / (32 - 1).
    EXPECT_FLOAT_EQ(num.getDefaultValue(), 3.0f / 31.0f);
    EXPECT_EQ(num.getNumSteps(), 31);

    MusicalTimeParam plain(target, [&] { ++changes; });
    EXPECT_EQ(plain.getRange().start, 0.0f);
    EXPECT_EQ(plain.getRange().end, 16.0f);
    // The shared target still holds 40, so this write does not count as a change.
    plain.setInt(40);
    EXPECT_EQ(changes, 1);
    plain.setInt(5);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(plain.getInt(), 5);
}
