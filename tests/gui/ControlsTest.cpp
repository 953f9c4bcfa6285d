/*
 * Checks a toggle button tied to an atomic flag, in both directions, and a CPU meter's rounding,
 * text, size and drawing. The button picks up outside changes on the message loop, so the test has
 * to pump it before looking.
 */
#include "gui/buttons/AtomicToggleButton.h"
#include "gui/meters/CPUMeterDisplay.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
TEST(AtomicToggleButton, FollowsTheFlagBothWays)
{
    Kesh::Atomic<bool> flag { true };
    Kesh::GUI::AtomicToggleButton button("Mute audio input", flag);
    EXPECT_TRUE(button.getToggleState()) << "ticked before the first tick";

    int clicks = 0;
    button.onStateChange = [&] { ++clicks; };
    // Joining first means the write is complete before any message is pumped.
    std::thread([&] { flag = false; }).join();
    EXPECT_TRUE(Kesh::Testing::pumpUntil([&] { return ! button.getToggleState(); }, 1000));
    // Following the flag must not write the button's old state back.
    EXPECT_FALSE(flag.load());

    button.triggerClick();
    Kesh::Testing::pumpMessages(30);
    EXPECT_TRUE(flag.load()) << "a click writes the new state";
    EXPECT_TRUE(button.getToggleState());
}

TEST(CPUMeterDisplay, ShowsTheWholePercentageOfTheLoad)
{
    struct Case
    {
        double load;
        int percent;
    };
    // Fractions are cut, not rounded, so 0.999 gives 99; loads outside 0 to 1 are clamped, so 1.5
    // gives 100 and -0.2 gives 0.
    for (const auto& c : { Case { 0.1234, 12 }, Case { 0.0, 0 }, Case { 1.5, 100 }, Case { -0.2, 0 }, Case { 0.999, 99 } })
        EXPECT_EQ(Kesh::GUI::CPUMeterDisplay::percentFor(c.load), c.percent) << c.load;

    juce::AudioProcessLoadMeasurer measurer;
    Kesh::GUI::CPUMeterDisplay display(measurer);
    EXPECT_EQ(display.getText(), "CPU: 0%") << "read once at construction";
    EXPECT_EQ(display.getWidth(), 200);
    EXPECT_EQ(display.getHeight(), 200);

    auto image = display.createComponentSnapshot(display.getLocalBounds());
    // Counting bright pixels proves that text was drawn without depending on the font's exact
    // shapes.
    int bright = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            bright += image.getPixelAt(x, y).getBrightness() > 0.8f ? 1 : 0;
    EXPECT_GT(bright, 50) << "the text is drawn in white";
}
} // namespace
