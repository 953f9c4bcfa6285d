/*
 * Exercises the classes that watch values by polling them on timers of the message thread. A
 * shared 10 ms tick drives the value watchers, which compare the current value with the last one
 * they saw and call back once if it differs. TimerCallback runs on its own interval, and
 * UpdateTimer turns counted triggers into a callback at its next check. Since ticks run only while
 * messages are pumped, a test can make several writes that fall between two ticks.
 */
#include "framework/core/Dimensions.h"
#include "framework/events/AtomicFlagListener.h"
#include "framework/events/AtomicListener.h"
#include "framework/events/SharedTimer.h"
#include "framework/events/TimerCallback.h"
#include "framework/events/UpdateTimer.h"
#include "framework/events/ValueListener.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace Kesh::Events
{
namespace
{
// Lets at least two shared ticks pass. Writes done before this without pumping happen between two
// ticks, because every tick runs on this (the message) thread.
void passTicks()
{
    Testing::pumpMessages(60);
}
} // namespace

TEST(SharedTimer, IsOneStartedTenMillisecondTick)
{
    auto& timer = SharedTimer::getInstance();
    EXPECT_EQ(&timer, &SharedTimer::getInstance());
    EXPECT_TRUE(timer.isTimerRunning());
    EXPECT_EQ(timer.getTimerInterval(), 10);

    int ticks = 0;
    Listener listener(timer, [&] { ++ticks; });
    // Pumping is required here; a plain wait would block the thread that delivers the ticks.
    EXPECT_TRUE(Testing::pumpUntil([&] { return ticks >= 3; }, 1000));
}

TEST(AtomicListener, CallsBackOncePerTickHoweverOftenTheValueChanged)
{
    Atomic<int> source {0};
    int calls = 0;
    AtomicListener listener(source, [&] { ++calls; });

    source = 1;
    source = 2;
    source = 3;
    passTicks();
    // The tick sees only the final 3, which differs from 0, so three writes give one callback.
    EXPECT_EQ(calls, 1);
}

TEST(AtomicListener, ValueThatWentAndCameBackBetweenTicksIsNotReported)
{
    CopyableAtomic<double> source {0.5};
    int calls = 0;
    AtomicListener listener(source, [&] { ++calls; });

    source = 1.0;
    // Back at the value last seen, so the comparison at the next tick finds no difference.
    source = 0.5;
    passTicks();
    EXPECT_EQ(calls, 0);
}

TEST(AtomicListener, FollowsWritesFromAnotherThread)
{
    Atomic<bool> source {false};
    int calls = 0;
    AtomicListener listener(source, [&] { ++calls; });

    std::thread writer([&] { source = true; });
    writer.join();
    EXPECT_TRUE(Testing::pumpUntil([&] { return calls == 1; }, 1000));
    // More ticks without a write show that the change is reported once and not at each poll.
    passTicks();
    EXPECT_EQ(calls, 1);
}

TEST(AtomicListener, StartsFromTheValueAtConstruction)
{
    Atomic<int> source {7};
    int calls = 0;
    AtomicListener listener(source, [&] { ++calls; });
    passTicks();
    EXPECT_EQ(calls, 0);
}

TEST(AtomicFlagListener, StartsFromZeroSoAnAlreadySetFlagIsReportedOnTheFirstTick)
{
    Atomic<int> source {5};
    int calls = 0;
    AtomicFlagListener listener(source, [&] { ++calls; });
    // Construction itself does not call back; the report waits for a tick.
    EXPECT_EQ(calls, 0);
    passTicks();
    EXPECT_EQ(calls, 1);

    // The last value seen is now 5, so going to 6 and back leaves nothing to report.
    source = 6;
    source = 5;
    passTicks();
    EXPECT_EQ(calls, 1);
}

TEST(ValueListener, ReportsChangesOfAPlainValueOncePerTick)
{
    Dimensions<int> size {800, 600};
    int calls = 0;
    ValueListenerDetails::Listener<Dimensions<int>> listener(size, [&] { ++calls; });

    // Both members change before the next tick, so they are reported together as one change.
    size.width = 700;
    size.height = 700;
    passTicks();
    EXPECT_EQ(calls, 1);

    // The size last seen is 700 by 700, and the second write restores it.
    size = {800, 600};
    size = {700, 700};
    passTicks();
    EXPECT_EQ(calls, 1);
}

TEST(Watchers, CallNowRunsTheCallbackOnceInsideTheConstructor)
{
    Atomic<int> atomic;
    juce::String text = "a";
    int atomicCalls = 0, valueCalls = 0, tickCalls = 0, timerCalls = 0;

    AtomicListener atomicListener(atomic, [&] { ++atomicCalls; }, true);
    ValueListenerDetails::Listener<juce::String> valueListener(text, [&] { ++valueCalls; }, true);
    Listener tick(SharedTimer::getInstance(), [&] { ++tickCalls; }, true);
    // A rate of 1 means an interval of 1000 ms, so the single call counted below comes from the
    // constructor.
    TimerCallback timer(1, [&] { ++timerCalls; }, true);

    EXPECT_EQ(atomicCalls, 1);
    EXPECT_EQ(valueCalls, 1);
    EXPECT_EQ(tickCalls, 1);
    EXPECT_EQ(timerCalls, 1);

    // The watched values did not change, so their counts stay at 1. The tick listener is left out
    // of the later checks because every tick raises its count.
    passTicks();
    EXPECT_EQ(atomicCalls, 1);
    EXPECT_EQ(valueCalls, 1);
}

TEST(Watchers, DestroyedBetweenTicksNeverCallsBackAgain)
{
    Atomic<int> source;
    int calls = 0;
    auto atomicListener = std::make_unique<AtomicListener<int>>(source, [&] { ++calls; });
    auto flagListener = std::make_unique<AtomicFlagListener>(source, [&] { ++calls; });
    juce::String text;
    auto valueListener = std::make_unique<ValueListenerDetails::Listener<juce::String>>(text, [&] { ++calls; });
    // Lets each watcher poll the unchanged values first, so that only the writes below could cause
    // a callback.
    passTicks();

    source = 1;
    text = "changed";
    // Destroyed with a change waiting: the values already differ, but no tick has seen them.
    atomicListener.reset();
    flagListener.reset();
    valueListener.reset();
    passTicks();
    EXPECT_EQ(calls, 0);
}

TEST(Watchers, WatcherMadeDuringATickIsFirstPolledOnTheNextTick)
{
    Atomic<int> source {0};
    int calls = 0;
    std::unique_ptr<AtomicFlagListener> late;
    // Set before the watcher exists, so the watcher has a change to report from its very first
    // poll.
    source = 1;
    Listener maker(SharedTimer::getInstance(), [&] {
        // The maker runs on each tick, but only its first run creates a watcher.
        if (late == nullptr)
        {
            late = std::make_unique<AtomicFlagListener>(source, [&] { ++calls; });
            EXPECT_EQ(calls, 0);
        }
    });

    EXPECT_TRUE(Testing::pumpUntil([&] { return late != nullptr; }, 1000));
    // The tick that created the watcher must not poll it as well, although the flag was already
    // set.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Testing::pumpUntil([&] { return calls == 1; }, 1000));
}

TEST(TimerCallback, IntervalIsAThousandDividedByTheRate)
{
    const struct
    {
        int rate;
        // Integer division drops the rest, so 1000 / 30 gives 33. A rate of 0 gives the same 1000
        // as a rate of 1.
        int interval;
    } cases[] = {{30, 33}, {5, 200}, {1, 1000}, {100, 10}, {0, 1000}};

    for (const auto& c : cases)
    {
        TimerCallback timer(c.rate, [] {});
        EXPECT_EQ(timer.getTimerInterval(), c.interval) << "rate " << c.rate;
    }
}

TEST(TimerCallback, RunsItsFunctionOnTheMessageThreadUntilDestroyed)
{
    int calls = 0;
    bool onMessageThread = true;
    auto timer = std::make_unique<TimerCallback>(30, [&] {
        ++calls;
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    });
    EXPECT_TRUE(Testing::pumpUntil([&] { return calls >= 2; }, 2000));
    EXPECT_TRUE(onMessageThread);

    timer.reset();
    // Taken after the destruction, so any further call during the pumping would show as a
    // difference.
    const auto seen = calls;
    Testing::pumpMessages(100);
    EXPECT_EQ(calls, seen);
}

TEST(UpdateTimer, ManyTriggersFromOtherThreadsGiveOneCallbackPerCheck)
{
    int calls = 0;
    UpdateTimer update([&] { ++calls; }, 30);

    std::thread a([&] { for (int i = 0; i < 100; ++i) update.trigger(); });
    std::thread b([&] { for (int i = 0; i < 100; ++i) update.trigger(); });
    a.join();
    b.join();
    // Every trigger is counted, even when two threads count at once. No messages have been pumped
    // yet, so no check has consumed the count.
    EXPECT_EQ(update.counter.load(), 200);

    EXPECT_TRUE(Testing::pumpUntil([&] { return calls == 1; }, 2000));
    // Leaves time for further checks, which must stay silent without a new trigger.
    Testing::pumpMessages(120);
    EXPECT_EQ(calls, 1);
}
} // namespace Kesh::Events
