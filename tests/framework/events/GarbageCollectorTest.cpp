/*
 * Checks that shared data handed to the collector is freed on the message thread, wherever its
 * last user lets go. The collector holds a reference of its own, so a user's release never frees
 * the data directly. A periodic sweep, driven by pumping messages, drops entries that nobody else
 * holds. At shutdown the collector gives up its references, and data still in use then passes to
 * its remaining owners.
 */
#include "framework/events/GarbageCollector.h"
#include "framework/singleton/Singleton.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Kesh::Events
{
namespace
{
// Shared data that records where and in which order it was freed.
struct Tracked
{
    // Lives outside the tracked object, so that it can be read after the object is gone.
    struct Record
    {
        std::atomic<bool> freed {false};
        std::atomic<bool> freedOnMessageThread {false};
        std::thread::id freedOn;
        // Optional; when set, several objects append their ids to one list to show the order of
        // destruction.
        std::vector<int>* order = nullptr;
    };

    Tracked(Record& recordToUse, int idToUse = 0) : record(recordToUse), id(idToUse) {}

    ~Tracked()
    {
        record.freedOn = std::this_thread::get_id();
        record.freedOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        if (record.order != nullptr)
            record.order->push_back(id);
        // Set last, so a thread that sees freed as true also sees the values recorded above.
        record.freed = true;
    }

    Record& record;
    int id;
};

std::shared_ptr<Tracked> makeShared(Tracked::Record& record, int id = 0)
{
    auto object = std::make_shared<Tracked>(record, id);
    // From here on the collector is a second owner beside the caller.
    GarbageCollector::getInstance().add(object);
    return object;
}
} // namespace

TEST(GarbageCollector, DataReleasedOnAWorkerIsFreedByTheNextSweepOnTheMessageThread)
{
    Tracked::Record record;
    auto shared = makeShared(record);

    std::atomic<bool> released {false};
    std::thread::id workerId;
    // Moving the pointer in leaves the worker as the only user; a copy would keep a reference on
    // this thread.
    std::thread worker([&, held = std::move(shared)]() mutable {
        workerId = std::this_thread::get_id();
        held.reset(); // the last user's release: must not free here
        released = true;
    });
    worker.join();
    ASSERT_TRUE(released);
    // No messages have been pumped yet, so no sweep can have run.
    EXPECT_FALSE(record.freed);

    EXPECT_TRUE(Testing::pumpUntil([&] { return record.freed.load(); }, 2500));
    EXPECT_TRUE(record.freedOnMessageThread);
    EXPECT_NE(record.freedOn, workerId);
}

TEST(GarbageCollector, DataStillInUseSurvivesEverySweep)
{
    Tracked::Record record;
    auto shared = makeShared(record);
    auto alsoHeld = shared;
    shared.reset();

    // Long enough for a sweep to pass while alsoHeld still keeps the data in use.
    Testing::pumpMessages(2300);
    EXPECT_FALSE(record.freed);

    alsoHeld.reset();
    // The collector's reference remains, so the release alone frees nothing.
    EXPECT_FALSE(record.freed);
    EXPECT_TRUE(Testing::pumpUntil([&] { return record.freed.load(); }, 3000));
}

TEST(GarbageCollector, SurvivorsKeepTheirOrderAndGoNewestFirstAtShutdown)
{
    std::vector<int> order;
    Tracked::Record records[5];
    std::vector<std::shared_ptr<Tracked>> users;
    for (int i = 0; i < 5; ++i)
    {
        records[i].order = &order;
        users.push_back(makeShared(records[i], i));
    }
    GarbageCollector::getInstance().add(std::shared_ptr<Tracked> {}); // an empty pointer is harmless

    users[1].reset();
    users[3].reset();
    EXPECT_TRUE(Testing::pumpUntil([&] { return order.size() == 2; }, 3000));
    EXPECT_EQ(order, (std::vector<int> {1, 3}));

    // Only the collector holds the rest now; its destruction frees them newest first, which shows
    // that the sweep kept them in the order of addition.
    users.clear();
    // Deleting this object destroys the singletons, the collector among them.
    delete Singleton::ShutdownDeleter::getInstanceWithoutCreating();
    // 1 and 3 come from the sweep, in order of addition; 4, 2 and 0 come from the shutdown.
    EXPECT_EQ(order, (std::vector<int> {1, 3, 4, 2, 0}));
    EXPECT_EQ(Singleton::getInstanceWithoutCreating<GarbageCollector>(), nullptr);
}

TEST(GarbageCollector, ShutdownLeavesDataThatIsStillInUseToItsLastOwner)
{
    Tracked::Record record;
    auto shared = makeShared(record);
    delete Singleton::ShutdownDeleter::getInstanceWithoutCreating();
    EXPECT_FALSE(record.freed);
    // With the collector gone this is the last reference, so the data is freed at once and without
    // a sweep.
    shared.reset();
    EXPECT_TRUE(record.freed);
}
} // namespace Kesh::Events
