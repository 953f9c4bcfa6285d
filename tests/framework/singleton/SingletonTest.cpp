/*
 * Checks when lazily made singletons are built and deleted, using small types whose constructors
 * and destructors count or log what happens. The usual path is to request instances, end them with
 * shutDown(), then read the log, the counters and the remaining pointers. All of these live for
 * the whole process, so a test clears or resets what it is about to check before it starts. The
 * last test covers the other way out, a process that exits without a shutdown.
 */
#include "framework/singleton/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Kesh::Singleton
{
namespace
{
std::vector<std::string>& deletions()
{
    static std::vector<std::string> log;
    return log;
}

// Each Id makes a distinct type with its own singleton and counter, and the destructor logs the
// Id, so C leaves "Service2".
template <int Id>
struct Service
{
    Service() { ++constructed; }
    ~Service() { deletions().push_back("Service" + std::to_string(Id)); }

    static Service& getInstance() { return Singleton::getInstance<Service>(); }

    // Never reset, so a test has to compare it with a value read earlier.
    inline static std::atomic<int> constructed {0};
};

using A = Service<0>;
using B = Service<1>;
using C = Service<2>;

// What JUCE does to the deliverables' singletons when it shuts down.
void shutDown()
{
    // With no deleter alive this deletes a null pointer, which does nothing, so tests may call it
    // before anything was registered.
    delete ShutdownDeleter::getInstanceWithoutCreating();
}
} // namespace

TEST(Singleton, DeletedNewestFirstAtShutdown)
{
    deletions().clear();
    A::getInstance();
    B::getInstance();
    C::getInstance();
    A::getInstance(); // a later request does not change the order

    shutDown();
    EXPECT_EQ(deletions(), (std::vector<std::string> {"Service2", "Service1", "Service0"}));
    EXPECT_EQ(getInstanceWithoutCreating<A>(), nullptr);
    EXPECT_EQ(getInstanceWithoutCreating<C>(), nullptr);
}

TEST(Singleton, RequestAfterShutdownCreatesANewInstanceDeletedAtTheNextShutdown)
{
    deletions().clear();
    A::getInstance();
    shutDown();
    ASSERT_EQ(deletions().size(), 1u);

    const auto before = A::constructed.load();
    auto& again = A::getInstance();
    EXPECT_EQ(A::constructed.load(), before + 1);
    EXPECT_EQ(&again, getInstanceWithoutCreating<A>());

    shutDown();
    EXPECT_EQ(deletions().size(), 2u);
    EXPECT_EQ(getInstanceWithoutCreating<A>(), nullptr);
}

namespace
{
struct Slow
{
    Slow()
    {
        ++constructed;
        // Keeps the first construction running while the other threads make their request; without
        // the pause it could be over before they ask.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~Slow() { ++destroyed; }

    inline static std::atomic<int> constructed {0};
    inline static std::atomic<int> destroyed {0};
};
} // namespace

TEST(Singleton, FirstRequestFromManyThreadsAtOnceMakesOneInstanceAndOneRegistration)
{
    // Comes before the counters are reset, because deleting a leftover Slow would raise destroyed.
    shutDown();
    Slow::constructed = 0;
    Slow::destroyed = 0;
    std::atomic<bool> go {false};
    std::vector<Slow*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            // All threads spin here until go is set, so the time taken to start them does not
            // spread out their requests.
            while (! go)
            {
            }
            // Each thread writes only its own element, and the vector is read after the joins, so
            // no lock is needed.
            seen[i] = &getInstance<Slow>();
        });

    go = true;
    for (auto& t : threads)
        t.join();

    EXPECT_EQ(Slow::constructed.load(), 1);
    for (auto* s : seen)
        EXPECT_EQ(s, seen[0]);

    // A second registration would delete it twice (or a dangling copy) at shutdown.
    shutDown();
    EXPECT_EQ(Slow::destroyed.load(), 1);
}

namespace
{
struct Throws
{
    Throws()
    {
        // The count rises before the throw: the first attempt sees 0 and throws, the second sees 1
        // and succeeds.
        if (attempts++ == 0)
            throw std::runtime_error("first construction fails");
    }

    inline static int attempts = 0;
};
} // namespace

TEST(Singleton, ConstructorThatThrowsLeavesNoInstanceAndTheNextRequestTriesAgain)
{
    shutDown();
    Throws::attempts = 0;
    EXPECT_THROW(getInstance<Throws>(), std::runtime_error);
    EXPECT_EQ(getInstanceWithoutCreating<Throws>(), nullptr);
    EXPECT_NO_THROW(getInstance<Throws>());
    EXPECT_NE(getInstanceWithoutCreating<Throws>(), nullptr);
    shutDown();
    EXPECT_EQ(getInstanceWithoutCreating<Throws>(), nullptr);
}

namespace
{
struct Late
{
    ~Late() { deletions().push_back("Late"); }
};

struct AsksInItsDestructor
{
    ~AsksInItsDestructor()
    {
        getInstance<Late>();
        deletions().push_back("Asker");
    }
};
} // namespace

TEST(Singleton, SingletonFirstRequestedDuringShutdownIsDeletedByThatShutdown)
{
    deletions().clear();
    getInstance<AsksInItsDestructor>();
    B::getInstance();

    shutDown();
    // Service1 is newest and goes first. The asker's destructor then creates Late before logging
    // itself, and Late is deleted last although it did not exist when the shutdown began.
    EXPECT_EQ(deletions(), (std::vector<std::string> {"Service1", "Asker", "Late"}));
    EXPECT_EQ(getInstanceWithoutCreating<Late>(), nullptr);
}

TEST(Singleton, JuceShutdownDeletesTheSingletons)
{
    deletions().clear();
    C::getInstance();
    juce::DeletedAtShutdown::deleteAll();
    EXPECT_EQ(deletions(), (std::vector<std::string> {"Service2"}));
    EXPECT_EQ(ShutdownDeleter::getInstanceWithoutCreating(), nullptr);
}

namespace
{
struct SaysGoodbye
{
    ~SaysGoodbye() { std::fputs("deleted at exit\n", stderr); }
};
} // namespace

TEST(Singleton, InstanceLeftAtProcessExitIsDeletedByItsStaticPointer)
{
    // This style runs the statement in a freshly started copy of the test program, so instances
    // made by earlier tests are not part of it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            getInstance<SaysGoodbye>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "deleted at exit");
}
} // namespace Kesh::Singleton
