/*
 * Checks that the home directory JUCE reports is a fresh one, without a Voices.txt on its Desktop.
 */
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

TEST(Build, eachTestRunsWithAFreshHome)
{
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    EXPECT_TRUE(home.getFileName().startsWith("velorin-home."));
    EXPECT_FALSE(home.getChildFile("Desktop").getChildFile("Voices.txt").exists());
}
