/*
 * Drives the long-press manager without real time or real fingers. The fixture replaces the
 * manager's inputs with a touch flag, a finger count and a clock kept as plain fields; down starts
 * a press, drag moves it sideways, and hold advances the clock and ticks the manager by hand. The
 * last test checks instead which manager a component is given.
 */
#include "gui/gestures/LongPress.h"
#include "tests/gui/support/GuiTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::GUI;

// A manager fed with a fake clock, a touch flag and a count of pressed fingers.
struct LongPressing : ::testing::Test
{
    LongPressing()
    {
        // The lambdas read the fields on each call, so a test can change the finger count or the
        // clock in the middle of a press.
        manager.input = { [this](const juce::MouseEvent&) { return touch; }, [this] { return fingers; },
                          [this] { return now; } };
        component.setSize(100, 100);
    }

    void down(juce::Point<float> at = { 10.0f, 10.0f })
    {
        fingers = 1;
        manager.mouseDown(Testing::mouseEvent(component, at, at), [this] { ++fired; });
    }
    // Time passes; the manager's timer ticks while it runs.
    void hold(juce::int64 ms)
    {
        for (juce::int64 end = now + ms; now < end;)
        {
            // The last step is cut short so that the clock lands exactly on the end: hold(490)
            // makes 30 steps of 16 ms and one of 10.
            now = juce::jmin(end, now + 16);
            if (manager.timer != nullptr && manager.timer->isTimerRunning())
                manager.tick();
        }
    }
    void drag(float dx) { manager.mouseDrag(Testing::mouseEvent(component, { 10.0f + dx, 10.0f }, { 10.0f, 10.0f })); }

    LongPress::Manager manager;
    juce::Component component;
    bool touch = true;
    int fingers = 0;
    juce::int64 now = 1000000;
    int fired = 0;
};

// 490 ms do not fire and 10 more do, so the limit of 500 is inclusive.
TEST_F(LongPressing, FiresOnceAfterHalfASecondAndNotBefore)
{
    down();
    hold(490);
    EXPECT_EQ(fired, 0);
    hold(10);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(manager.timer->isTimerRunning());
    hold(500);
    EXPECT_EQ(fired, 1);

    // Released early: nothing.
    down();
    hold(480);
    fingers = 0;
    manager.mouseUp(Testing::mouseEvent(component, { 10.0f, 10.0f }, { 10.0f, 10.0f }));
    EXPECT_FALSE(manager.timer->isTimerRunning());
    EXPECT_EQ(fired, 1);
}

// A slide of exactly 5 pixels still fires, 6 do not. The count runs on through all three parts and
// so stays at 1.
TEST_F(LongPressing, AFingerThatSlidesMoreThanFivePixelsOrASecondFingerStopsIt)
{
    down();
    drag(5.0f);
    hold(500);
    EXPECT_EQ(fired, 1);

    down();
    drag(6.0f);
    hold(500);
    EXPECT_EQ(fired, 1);

    down();
    hold(100);
    fingers = 2;
    hold(16);
    EXPECT_FALSE(manager.timer->isTimerRunning());
    // Going back to one finger does not revive a press that was stopped.
    fingers = 1;
    hold(500);
    EXPECT_EQ(fired, 1);
}

TEST_F(LongPressing, AMouseNeverFiresAndAGoneComponentIsNotCalledBack)
{
    touch = false;
    down();
    EXPECT_EQ(manager.timer, nullptr);
    touch = true;

    auto doomed = std::make_unique<juce::Component>();
    fingers = 1;
    manager.mouseDown(Testing::mouseEvent(*doomed, { 1.0f, 1.0f }, { 1.0f, 1.0f }), [this] { ++fired; });
    doomed.reset();
    // Longer than the 500 ms limit, so the press would have fired had its component lived.
    hold(600);
    EXPECT_EQ(fired, 0);
}

TEST(LongPressContainer, GivesItsTreeItsOwnManager)
{
    struct Holder : juce::Component, LongPress::Container
    {
    };
    Holder holder;
    juce::Component child, outside;
    holder.addAndMakeVisible(child);
    EXPECT_EQ(&LongPress::Manager::find(child), &holder.longPressManager);
    // The holder itself gets the shared instance; its own manager serves only what lies below it.
    EXPECT_EQ(&LongPress::Manager::find(holder), &LongPress::Manager::getInstance());
    EXPECT_EQ(&LongPress::Manager::find(outside), &LongPress::Manager::getInstance());
}
} // namespace
