/*
 * Checks on which thread a callback runs and whether the caller gets control back before or after
 * it. The test body runs on the message thread, and posted calls are dispatched only while
 * Testing::pumpUntil runs, so each test decides when they happen. Extra threads play the outside
 * callers and report back through atomics.
 */
#include "framework/threads/Threads.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Kesh::Threads
{
namespace
{
bool onMessageThread()
{
    return juce::MessageManager::getInstance()->isThisTheMessageThread();
}
} // namespace

TEST(Threads, CallOnMessageThreadFromTheMessageThreadRunsBeforeReturning)
{
    bool ran = false;
    callOnMessageThread([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(Threads, CallOnMessageThreadFromAnotherThreadRunsLaterOnTheMessageThread)
{
    std::atomic<bool> ran {false}, returned {false}, ranBeforeReturn {false}, wasMessageThread {false};
    std::thread other([&] {
        callOnMessageThread([&] {
            wasMessageThread = onMessageThread();
            ran = true;
        });
        // Must read false: the message thread sits in join() below and pumps nothing until this
        // thread has ended.
        ranBeforeReturn = ran.load();
        returned = true;
    });
    other.join();

    EXPECT_TRUE(returned);
    EXPECT_FALSE(ranBeforeReturn);
    EXPECT_TRUE(Testing::pumpUntil([&] { return ran.load(); }));
    EXPECT_TRUE(wasMessageThread);
}

TEST(Threads, PostedCallsRunInTheOrderPosted)
{
    std::vector<int> order;
    for (int i = 0; i < 20; ++i)
        callAsync([&order, i] { order.push_back(i); });
    // Still empty although this is the message thread: callAsync posts in any case, where
    // callOnMessageThread would run the function at once.
    EXPECT_TRUE(order.empty());

    EXPECT_TRUE(Testing::pumpUntil([&] { return order.size() == 20; }));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[(size_t) i], i);
}

TEST(Threads, BlockingCallFromTheMessageThreadRunsAtOnce)
{
    bool ran = false;
    callOnMessageThreadAndBlock([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(Threads, BlockingCallFromAnotherThreadWaitsUntilTheMessageThreadRanIt)
{
    std::atomic<bool> ran {false}, returned {false}, wasMessageThread {false}, ranWhenReturned {false};
    std::thread host([&] {
        callOnMessageThreadAndBlock([&] {
            wasMessageThread = onMessageThread();
            ran = true;
        });
        ranWhenReturned = ran.load();
        returned = true;
    });

    // Nothing can run it while this thread does not pump messages.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned);

    // Pump first, join second. Joining first would deadlock, since the host thread waits for this
    // thread to run its callback.
    EXPECT_TRUE(Testing::pumpUntil([&] { return returned.load(); }));
    host.join();
    EXPECT_TRUE(ranWhenReturned);
    EXPECT_TRUE(wasMessageThread);
}

TEST(Threads, PoolIsOneProcessWideSetOfWorkersNamedPool)
{
    auto& pool = getThreadPool();
    EXPECT_EQ(&pool, &getThreadPool());
    EXPECT_EQ(pool.getNumThreads(), juce::jmax(1, juce::SystemStats::getNumCpus()));

    std::atomic<bool> done {false};
    // Plain variables are enough: the worker writes them before it sets done, and they are read
    // after done was seen. The flag below starts as true so that a job that never ran fails the
    // check.
    juce::String name;
    bool wasMessageThread = true;
    callOnThreadPool([&] {
        name = juce::Thread::getCurrentThread()->getThreadName();
        wasMessageThread = onMessageThread();
        done = true;
    });
    EXPECT_TRUE(Testing::pumpUntil([&] { return done.load(); }));
    EXPECT_EQ(name, "Pool");
    EXPECT_FALSE(wasMessageThread);
}
} // namespace Kesh::Threads
