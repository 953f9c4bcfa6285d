/*
 * Checks the level meters: a source holds a level, a reader follows it on a shared timer, and a
 * bar paints it. The tests call the timer's broadcaster themselves, so a step happens when they
 * ask for it and they can count ticks instead of waiting. A new level needs a few ticks before it
 * shows, which is why they tick before they read or render.
 */
#include "gui/meters/MeterBar.h"
#include "gui/meters/MeterReader.h"

#include "framework/events/SharedTimer.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI::Visualizers;

// One shared 10 ms tick, without waiting for it.
void tick(int times = 1)
{
    for (int i = 0; i < times; ++i)
        Events::SharedTimer::getInstance().broadcaster.call();
}

TEST(MeterReaders, AttachToTheirSourceWhileTheyLive)
{
    Audio::LevelMeterSource source;
    {
        MeterReader first(source);
        MeterReader second(source);
        // The source keeps a count, not a flag, so one reader leaving does not switch it off for
        // another.
        EXPECT_EQ(source.displays.load(), 2);
    }
    EXPECT_EQ(source.displays.load(), 0);
}

TEST(MeterReaders, ShowTheCubeRootOfAConstantLevel)
{
    Audio::LevelMeterSource source;
    source.level = 0.125f;
    MeterReader reader(source);
    tick(3);
    EXPECT_FLOAT_EQ(reader.getValue(), 0.5f);
}

TEST(MeterReaders, ARiseShowsInFullOneTickLaterAndAFallMovesAOneTwentiethStepPerTick)
{
    Audio::LevelMeterSource source;
    MeterReader reader(source);
    // Lets the reader settle on silence, so that the rise starts from a known state.
    tick(2);
    EXPECT_EQ(reader.getValue(), 0.0f);

    source.level = 1.0f;
    tick();
    EXPECT_EQ(reader.getValue(), 0.0f) << "one more tick at the old value";
    tick();
    EXPECT_EQ(reader.getValue(), 1.0f);
    tick(5);
    EXPECT_EQ(reader.getValue(), 1.0f);

    source.level = 0.0f;
    tick();
    EXPECT_EQ(reader.getValue(), 1.0f) << "the first falling tick only starts the ramp";
    // Each step covers a twentieth of the way left and keeps 0.95 of the value: 0.9025 after 2
    // steps, about 0.099 after 45.
    for (int n = 1; n <= 45; ++n)
    {
        tick();
        EXPECT_NEAR(reader.getValue(), std::pow(0.95f, (float) n), 1e-4) << "after " << n << " falling steps";
    }
    // About 64 % of the way after 20 steps (200 ms), 90 % after 45.
    EXPECT_LT(reader.getValue(), 0.1f);
}

TEST(MeterReaders, ASettledSourceCausesNoFurtherChanges)
{
    Audio::LevelMeterSource source;
    source.level = 0.5f;
    MeterReader reader(source);
    int changes = 0;
    Events::Listener counter;
    counter.callback = [&] { ++changes; };
    reader.changed.add(counter);

    tick(3);
    source.level = 0.0f;
    // In exact arithmetic the fall would never reach zero; after this many ticks the reader must
    // have come to rest.
    tick(2000);
    const auto settled = changes;
    tick(50);
    EXPECT_EQ(changes, settled);
    // Without this, a reader that reports no change at all would pass too.
    EXPECT_GT(settled, 20);
}

struct Bars : ::testing::Test
{
    juce::Image render(MeterBar& bar)
    {
        // At a height of 100 a pixel row reads as percent from the top.
        bar.setSize(10, 100);
        return bar.createComponentSnapshot(bar.getLocalBounds(), true);
    }

    Audio::LevelMeterSource source;
};

TEST_F(Bars, GrowFromTheBottomInTheColoursOfTheWholeBarsGradient)
{
    MeterBar bar(source);
    source.level = 0.125f;
    tick(3);
    // A level of 0.125 shows as 0.5, so the lower half is filled and row 52 lies just inside its
    // upper edge. A gradient squeezed into the filled part would show its top colour there instead
    // of yellow.
    const auto image = render(bar);
    EXPECT_EQ(image.getPixelAt(5, 30).getAlpha(), 0) << "above the level";
    const auto low = image.getPixelAt(5, 97);
    EXPECT_GT(low.getGreen(), 100);
    EXPECT_LT(low.getRed(), 40) << "green at the bottom";
    const auto middle = image.getPixelAt(5, 52);
    EXPECT_GT(middle.getRed(), 200);
    EXPECT_GT(middle.getGreen(), 200) << "yellow halfway up";
}

TEST_F(Bars, ALevelAboveOneFillsTheBarAndSilenceDrawsNothing)
{
    struct Case
    {
        float level;
        float shown;
    };
    // The cube root of 8 is 2, yet the bar must show no more than 1.
    for (const auto& c : { Case { 8.0f, 1.0f }, Case { 0.0f, 0.0f } })
    {
        Audio::LevelMeterSource s;
        s.level = c.level;
        MeterBar bar(s);
        tick(3);
        EXPECT_EQ(bar.getLevel(), c.shown);
        const auto image = render(bar);
        EXPECT_EQ(image.getPixelAt(5, 5).getAlpha() > 0, c.shown == 1.0f) << c.level;
        EXPECT_EQ(image.getPixelAt(5, 95).getAlpha() > 0, c.shown == 1.0f) << c.level;
    }
}
} // namespace
