/*
 * Checks that the map ties background jobs to a key: a new job replaces one still queued under the
 * same key, and removing a key cancels its queued job or waits for its running one. GatedPool
 * holds the only worker back so that a job is certainly still queued, while a started flag shows
 * when a job is certainly running. The jobs write into objects owned by the test, so these must
 * outlive the jobs.
 */
#include "framework/threads/PoolJobMap.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace Kesh::Threads
{
namespace
{
using namespace std::chrono_literals;

// Gives up after five seconds and returns either way, so a job that never starts ends in a failed
// expectation and not in a hang.
void waitFor(const std::atomic<bool>& flag)
{
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (! flag && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
}

void waitUntilIdle(juce::ThreadPool& pool)
{
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (pool.getNumJobs() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
}

// A one-worker pool whose worker is held by a gate job until release(), so that jobs queued
// meanwhile are certain not to have started.
struct GatedPool
{
    GatedPool()
    {
        pool.addJob([this] {
            gateEntered = true;
            waitFor(gateOpen);
        });
        // Returns only once the worker is inside the gate job, or the wait has timed out; jobs
        // added afterwards queue behind it.
        waitFor(gateEntered);
    }

    // Runs before the members are destroyed, so the pool's destructor does not meet a gate job
    // still waiting for its flag.
    ~GatedPool() { release(); }

    void release() { gateOpen = true; }

    void drain()
    {
        release();
        waitUntilIdle(pool);
    }

    // Declared before the pool and so destroyed after it, because the gate job reads these flags
    // on the pool's worker.
    std::atomic<bool> gateEntered {false}, gateOpen {false};
    juce::ThreadPool pool {1};
};

// An object whose background job writes into it; its destructor must not let the job outlive it.
struct Owner
{
    // Kept outside the Owner so that it can be read after the Owner is gone. In resultAtDeath, -1
    // means the destructor has not run, 0 that the job never wrote, and 42 that it finished.
    struct Record
    {
        std::atomic<bool> started {false};
        std::atomic<int> jobRuns {0};
        std::atomic<int> resultAtDeath {-1};
    };

    Owner(juce::ThreadPool& pool, Record& recordToUse) : record(recordToUse)
    {
        PoolJobMap::add(
            this,
            [this] {
                record.started = true;
                // Leaves a window in which the job has started but not yet written its result, so
                // the destructor can arrive in the middle.
                std::this_thread::sleep_for(100ms);
                result = 42;
                ++record.jobRuns;
            },
            pool);
    }

    ~Owner()
    {
        // Must come before result is read: result is a plain int, and only after this call can the
        // job no longer write to it.
        PoolJobMap::remove(this);
        record.resultAtDeath = result;
    }

    Record& record;
    int result = 0;
};
} // namespace

TEST(PoolJobMap, SecondJobForTheSameKeyCancelsTheFirstBeforeItStarts)
{
    GatedPool gated;
    const int key = 0;
    std::atomic<int> first {0}, second {0};
    PoolJobMap::add(&key, [&] { ++first; }, gated.pool);
    PoolJobMap::add(&key, [&] { ++second; }, gated.pool);

    gated.drain();
    EXPECT_EQ(first.load(), 0);
    EXPECT_EQ(second.load(), 1);
    PoolJobMap::remove(&key);
}

TEST(PoolJobMap, JobsOfDifferentKeysBothRun)
{
    GatedPool gated;
    // Both hold 0, but the key is the address, so they count as different.
    const int keyA = 0, keyB = 0;
    std::atomic<int> runs {0};
    PoolJobMap::add(&keyA, [&] { ++runs; }, gated.pool);
    PoolJobMap::add(&keyB, [&] { ++runs; }, gated.pool);

    gated.drain();
    EXPECT_EQ(runs.load(), 2);
    PoolJobMap::remove(&keyA);
    PoolJobMap::remove(&keyB);
}

TEST(PoolJobMap, OwnerDestroyedWhileItsJobIsQueuedCancelsIt)
{
    GatedPool gated;
    Owner::Record record;
    auto owner = std::make_unique<Owner>(gated.pool, record);
    owner.reset();

    gated.drain();
    EXPECT_FALSE(record.started);
    EXPECT_EQ(record.jobRuns.load(), 0);
    EXPECT_EQ(record.resultAtDeath.load(), 0);
}

TEST(PoolJobMap, OwnerDestroyedWhileItsJobRunsWaitsForItToFinish)
{
    juce::ThreadPool pool(1);
    Owner::Record record;
    auto owner = std::make_unique<Owner>(pool, record);
    waitFor(record.started);
    ASSERT_TRUE(record.started);

    owner.reset();
    EXPECT_EQ(record.jobRuns.load(), 1);
    EXPECT_EQ(record.resultAtDeath.load(), 42);
}

TEST(PoolJobMap, RemoveOfAnUnknownKeyDoesNothingAndCreatesNoMap)
{
    delete PoolJobMap::getInstanceWithoutCreating(); // as after a shutdown
    const int key = 0;
    PoolJobMap::remove(&key);
    EXPECT_EQ(PoolJobMap::getInstanceWithoutCreating(), nullptr);

    juce::ThreadPool pool(1);
    const int other = 0;
    std::atomic<int> runs {0};
    PoolJobMap::add(&other, [&] { ++runs; }, pool);
    // Removing a key the existing map does not hold must leave the other key's job alone, so runs
    // still reaches 1.
    PoolJobMap::remove(&key);
    waitUntilIdle(pool);
    EXPECT_EQ(runs.load(), 1);
    PoolJobMap::remove(&other);
}
} // namespace Kesh::Threads
