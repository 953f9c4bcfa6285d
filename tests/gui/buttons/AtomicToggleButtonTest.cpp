/*
 * Tests the link between a toggle button and an atomic flag: a change made on another thread must
 * reach the button without counting as a click, and a click must reach the flag and stay. Both
 * directions need the message loop pumped.
 */
#include "gui/buttons/AtomicToggleButton.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace Kesh;
using Kesh::Testing::pumpMessages;
using Kesh::Testing::pumpUntil;

struct ClickCounter : juce::Button::Listener
{
    void buttonClicked(juce::Button*) override { ++clicks; }
    int clicks = 0;
};

TEST(AtomicToggle, ShowsTheFlagAtOnceAndFollowsAnotherThreadWithoutClicking)
{
    Atomic<bool> muted { true };
    GUI::AtomicToggleButton button("Mute input", muted);
    EXPECT_TRUE(button.getToggleState()) << "before the first tick";
    ClickCounter counter;
    button.addListener(&counter);

    std::thread([&] { muted.exchange(false); }).join();
    EXPECT_TRUE(pumpUntil([&] { return ! button.getToggleState(); }, 100));
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_FALSE(muted.load());
    // The counter is declared after the button and so destroyed first; removing it keeps the
    // button from holding a dangling listener.
    button.removeListener(&counter);
}

TEST(AtomicToggle, AClickWritesTheNewStateAtOnce)
{
    Atomic<bool> muted { false };
    GUI::AtomicToggleButton button("Mute input", muted);
    button.triggerClick();
    EXPECT_TRUE(pumpUntil([&] { return muted.load(); }, 100));
    EXPECT_TRUE(button.getToggleState());
    // Lets further ticks run, which must not flip the button back.
    pumpMessages(30);
    EXPECT_TRUE(button.getToggleState()) << "the tick sees no difference";
}
} // namespace
