/*
 * Exercises a broadcaster that calls its listeners in the order they were added, mainly while
 * callbacks change the list during delivery. A listener that is added waits as pending until the
 * next call() takes it into the live list. Destroying either side detaches it from the other, and
 * a listener belongs to one broadcaster at a time. A shared log of names records who was called
 * and in which order.
 */
#include "framework/events/Broadcaster.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kesh::Events
{
namespace
{
// Listeners that write their name into a shared log when called.
struct Log
{
    std::vector<std::string> calls;

    // The callback keeps a copy of the name but a pointer to this log, so the log must stay in
    // place for as long as the listener can be called.
    std::unique_ptr<Listener> make(const std::string& name)
    {
        auto listener = std::make_unique<Listener>();
        listener->callback = [this, name] { calls.push_back(name); };
        return listener;
    }
};
} // namespace

TEST(Broadcaster, ListenerAddedDuringDeliveryIsCalledFromTheNextDeliveryOn)
{
    Broadcaster broadcaster;
    Log log;
    auto late = log.make("late");
    Listener first;
    first.callback = [&] {
        log.calls.push_back("first");
        // This runs again in the second delivery, where late is already listed, and does not make
        // it called twice.
        broadcaster.add(*late);
    };
    broadcaster.add(first);

    broadcaster.call();
    EXPECT_EQ(log.calls, (std::vector<std::string> {"first"}));

    log.calls.clear();
    broadcaster.call();
    EXPECT_EQ(log.calls, (std::vector<std::string> {"first", "late"}));
}

TEST(Broadcaster, ListenerAddedBetweenCallsComesAfterTheLiveOnes)
{
    Broadcaster broadcaster;
    Log log;
    auto a = log.make("a");
    auto b = log.make("b");
    auto c = log.make("c");
    // Adding b before a tells order of addition apart from order by name.
    broadcaster.add(*b);
    broadcaster.add(*a);
    broadcaster.call();
    broadcaster.add(*c);
    // Drops the entries of the first delivery, which was needed only to make b and a live before c
    // is added.
    log.calls.clear();

    broadcaster.call();
    EXPECT_EQ(log.calls, (std::vector<std::string> {"b", "a", "c"}));
}

TEST(Broadcaster, ListenerDestroyedDuringDeliveryBeforeItsTurnIsNotCalled)
{
    Broadcaster broadcaster;
    Log log;
    auto victim = log.make("victim");
    Listener killer;
    killer.callback = [&] {
        log.calls.push_back("killer");
        // In the second delivery the pointer is already null, so this does nothing. The listener
        // named after proves that the walk goes on past the gap.
        victim.reset();
    };
    broadcaster.add(killer);
    broadcaster.add(*victim);
    auto after = log.make("after");
    broadcaster.add(*after);

    broadcaster.call();
    broadcaster.call();
    EXPECT_EQ(log.calls, (std::vector<std::string> {"killer", "after", "killer", "after"}));
}

TEST(Broadcaster, CallbackMayRemoveOrDestroyItsOwnListener)
{
    Broadcaster broadcaster;
    int calls = 0;
    auto self = std::make_unique<Listener>();
    self->callback = [&] {
        ++calls;
        // Nothing captured may be used after this, since the captures are destroyed with the
        // callback.
        self.reset(); // destroys the very callback that is running
    };
    Listener removesItself;
    removesItself.callback = [&] {
        ++calls;
        // Detaches the listener but leaves the object alive, unlike the case above.
        removesItself.remover();
    };
    broadcaster.add(*self);
    broadcaster.add(removesItself);

    broadcaster.call();
    broadcaster.call();
    // One call for each listener in the first delivery, and none in the second.
    EXPECT_EQ(calls, 2);
}

TEST(Broadcaster, BroadcasterThatDiesFirstDisarmsItsListeners)
{
    Log log;
    auto live = log.make("live");
    auto pending = log.make("pending");
    {
        Broadcaster broadcaster;
        broadcaster.add(*live);
        broadcaster.call();
        // Added after the last delivery, so it is still pending when the broadcaster dies. Both
        // states have to be detached.
        broadcaster.add(*pending);
    }

    // Both are detached: their callbacks are gone and their destruction touches nothing.
    live->callback();
    // The callback can still be invoked but no longer writes to the log, which is why the log
    // holds just the one entry from the delivery.
    pending->callback();
    live->remover();
    EXPECT_TRUE(log.calls.size() == 1 && log.calls[0] == "live");
    live.reset();
    pending.reset();
}

TEST(Broadcaster, ListenerAddedTwiceIsCalledOncePerEventAndKeepsItsPlace)
{
    Broadcaster broadcaster;
    Log log;
    auto a = log.make("a");
    auto b = log.make("b");
    broadcaster.add(*a);
    // Added twice while still pending; the later repeat covers the live state. Neither moves a
    // behind b.
    broadcaster.add(*a);
    broadcaster.add(*b);
    broadcaster.call();
    broadcaster.add(*a); // already live
    broadcaster.call();

    EXPECT_EQ(log.calls, (std::vector<std::string> {"a", "b", "a", "b"}));
}

TEST(Broadcaster, DestroyedListenerIsNeverCalledAgain)
{
    Broadcaster broadcaster;
    Log log;
    auto a = log.make("a");
    auto b = log.make("b");
    broadcaster.add(*a);
    broadcaster.add(*b);
    broadcaster.call();
    a.reset();
    broadcaster.call();

    EXPECT_EQ(log.calls, (std::vector<std::string> {"a", "b", "b"}));
}

TEST(Broadcaster, DestroyingAListenerThatWasNeverAddedDoesNothing)
{
    auto listener = std::make_unique<Listener>();
    // Fails the test if destruction were to run the callback.
    listener->callback = [] { FAIL(); };
    listener.reset();
}

TEST(Broadcaster, AddingToASecondBroadcasterLeavesTheFirst)
{
    Log log;
    auto listener = log.make("x");
    auto first = std::make_unique<Broadcaster>();
    Broadcaster second;
    first->add(*listener);
    first->call();
    // Moves the listener: the following call on first reaches nobody, and the one on second gives
    // the other log entry.
    second.add(*listener);
    first->call();
    second.call();

    // The first broadcaster no longer holds the listener, so either may die first.
    listener.reset();
    first->call();
    first.reset();
    EXPECT_EQ(log.calls, (std::vector<std::string> {"x", "x"}));
}

TEST(Broadcaster, CopyOfAnOwnerStartsWithNoListeners)
{
    HasBroadcaster original;
    Log log;
    auto listener = log.make("original");
    original.broadcaster.add(*listener);

    // Copying an owner must not copy its registrations, or one listener would be held by two
    // broadcasters. Assignment follows the same rule, and the original keeps its listener.
    HasBroadcaster clone(original);
    clone.broadcaster.call();
    EXPECT_TRUE(log.calls.empty());

    HasBroadcaster assigned;
    assigned = original;
    assigned.broadcaster.call();
    EXPECT_TRUE(log.calls.empty());

    original.broadcaster.call();
    EXPECT_EQ(log.calls.size(), 1u);
}

TEST(Broadcaster, NestedCallFromACallbackKeepsTheOuterDeliveryIntact)
{
    Broadcaster broadcaster;
    Log log;
    std::vector<std::unique_ptr<Listener>> added;
    int depth = 0;
    auto b = log.make("b");
    Listener a;
    a.callback = [&] {
        log.calls.push_back("a");
        // Only the first run gets past this check. The nested call and the later separate call see
        // a depth above 0 and merely log.
        if (depth++ > 0)
            return;
        // Removing b and adding many listeners, then calling again, makes the nested merge grow
        // and compact the list that the outer walk is on.
        b.reset();
        for (int i = 0; i < 64; ++i)
        {
            added.push_back(log.make("n"));
            broadcaster.add(*added.back());
        }
        // Takes the 64 pending listeners into the live list while the outer call is still inside
        // this callback.
        broadcaster.call();
    };
    broadcaster.add(a);
    broadcaster.add(*b);

    broadcaster.call();
    EXPECT_EQ(log.calls.front(), "a");
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "b"), 0);

    log.calls.clear();
    broadcaster.call();
    // a itself and the 64 added listeners, each called once.
    EXPECT_EQ(log.calls.size(), 65u);
}

TEST(Broadcaster, ClearDuringDeliveryStopsTheWalk)
{
    Broadcaster broadcaster;
    Log log;
    Listener clearer;
    clearer.callback = [&] {
        log.calls.push_back("clear");
        // Also removes the listener whose callback is running, so the second call finds nobody.
        broadcaster.clear();
    };
    auto other = log.make("other");
    broadcaster.add(clearer);
    broadcaster.add(*other);

    broadcaster.call();
    broadcaster.call();
    EXPECT_EQ(log.calls, (std::vector<std::string> {"clear"}));
}
} // namespace Kesh::Events
