/*
 * Checks the CPU label: how a load becomes a whole percentage, when a reading repaints it, and
 * that its text is really drawn. The measurer is fed made-up render times and the display is read
 * by hand, so the results do not depend on how busy the machine is.
 */
#include "gui/meters/CPUMeterDisplay.h"
#include "tests/gui/support/RepaintCounter.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;

// Drives the measurer as the audio callback does until its filtered load settles on `proportion`.
void settleLoad(juce::AudioProcessLoadMeasurer& measurer, double proportion)
{
    // A block of 480 samples at 48 kHz lasts 10 ms, so a proportion of 0.5 is a render time of 5
    // ms. It takes many blocks because the measurer smooths its load.
    for (int i = 0; i < 200; ++i)
        measurer.registerRenderTime(proportion * 10.0, 480);
}

TEST(CPUDisplay, TheShownPercentageIsTheClampedLoadTruncated)
{
    struct Case
    {
        double load;
        int percent;
    };
    for (const auto& c : { Case { 0.1234, 12 }, Case { 0.0, 0 }, Case { 1.5, 100 }, Case { -0.2, 0 }, Case { 0.999, 99 } })
        EXPECT_EQ(GUI::CPUMeterDisplay::percentFor(c.load), c.percent) << c.load;
}

TEST(CPUDisplay, ShowsTheWholePercentageOfTheLoadAndChangesOnlyWithIt)
{
    juce::AudioProcessLoadMeasurer measurer;
    measurer.reset(48000.0, 480);
    GUI::CPUMeterDisplay display(measurer);
    EXPECT_EQ(display.getText(), "CPU: 0%") << "read once at construction";
    EXPECT_EQ(display.getWidth(), 200);
    EXPECT_EQ(display.getHeight(), 200) << "the size of its window";
    const auto& repaints = Testing::countRepaints(display);

    // Each reading in turn: the text shown after it, and whether the label repainted for it.
    struct Case
    {
        double load;
        const char* text;
        bool repaints;
    };
    // The measurer and the label keep their state from row to row, so the order counts: 0.1299
    // after 0.1234 is still 12 and must not repaint, and 1.0 after 1.5 stays at 100.
    for (const auto& c : { Case { 0.0, "CPU: 0%", false }, Case { 0.1234, "CPU: 12%", true }, Case { 0.1299, "CPU: 12%", false },
                           Case { 0.1299, "CPU: 12%", false }, Case { 1.5, "CPU: 100%", true }, Case { 1.0, "CPU: 100%", false },
                           Case { 0.0, "CPU: 0%", true } })
    {
        settleLoad(measurer, c.load);
        const auto before = repaints.count;
        display.readLoad();
        EXPECT_EQ(display.getText(), juce::String(c.text)) << c.load;
        EXPECT_EQ(repaints.count > before, c.repaints) << c.load;
    }
}

TEST(CPUDisplay, RendersItsTextHeadless)
{
    juce::AudioProcessLoadMeasurer measurer;
    measurer.reset(48000.0, 480);
    settleLoad(measurer, 0.5);
    GUI::CPUMeterDisplay display(measurer);
    display.readLoad();
    const auto image = display.createComponentSnapshot(display.getLocalBounds(), true);
    int lit = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            lit += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT(lit, 50) << "white text across the middle";
}
} // namespace
