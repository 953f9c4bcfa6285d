/*
 * Checks that a component uses the given look-and-feel exactly as long as its controller lives,
 * that a controller can outlive its component, and that two holders of one class hand out the same
 * instance.
 */
#include "gui/lnf/LnFController.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::GUI;

struct CountingLnF : juce::LookAndFeel_V4
{
};

TEST(LnFController, BindsForItsLifetimeAndLeavesADeletedComponentAlone)
{
    CountingLnF lookAndFeel;
    juce::Component component;
    {
        LnFController controller(component, lookAndFeel);
        EXPECT_EQ(&component.getLookAndFeel(), &lookAndFeel);
    }
    EXPECT_NE(&component.getLookAndFeel(), &lookAndFeel);

    auto doomed = std::make_unique<juce::Component>();
    LnFController controller(*doomed, lookAndFeel);
    // The controller stays behind and is destroyed at the end of the test with no component left.
    doomed.reset();
    EXPECT_EQ(controller.component, nullptr);
}

TEST(LnFHolder, BindsOneProcessWideInstanceOfItsClass)
{
    juce::Component first, second;
    LnFHolder<CountingLnF> a(first), b(second);
    EXPECT_EQ(&first.getLookAndFeel(), &second.getLookAndFeel());
    EXPECT_NE(dynamic_cast<CountingLnF*>(&first.getLookAndFeel()), nullptr);
}
} // namespace
