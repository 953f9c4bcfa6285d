/*
 * Checks a listener that looks at a connector's value on a timer tick and calls back when it
 * differs from the last one seen. The tests change the wrapped variable directly and then pump the
 * message loop, because callbacks arrive from there and not from the write itself.
 */
#include "framework/parameters/Listener.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using Parameters::Connector;

// Long enough for several 10 ms ticks.
constexpr int severalTicksMs = 60;

TEST(ParametersListener, CallNowCallsOnceAtConstructionEvenWithoutChanges)
{
    bool value = true;
    int calls = 0;
    Parameters::Listener listener(Connector(value), [&] { ++calls; }, true);
    EXPECT_EQ(calls, 1);
    Testing::pumpMessages(severalTicksMs);
    EXPECT_EQ(calls, 1);
}

TEST(ParametersListener, CallsBackOnTheTickAfterAChange)
{
    bool value = false;
    int calls = 0;
    Parameters::Listener listener(Connector(value), [&] { ++calls; }, false);
    Testing::pumpMessages(severalTicksMs);
    EXPECT_EQ(calls, 0);

    value = true;
    EXPECT_EQ(calls, 0); // nothing is called synchronously
    // Waits for the first call, then pumps on to show that one change gives one call and not one
    // per tick.
    EXPECT_TRUE(Testing::pumpUntil([&] { return calls == 1; }));
    Testing::pumpMessages(severalTicksMs);
    EXPECT_EQ(calls, 1);
}

TEST(ParametersListener, AChangeUndoneWithinATickIsNotSeen)
{
    bool value = false;
    int calls = 0;
    Parameters::Listener listener(Connector(value), [&] { ++calls; }, false);
    // No messages run between the two writes, so the next tick finds the same false as before.
    value = true;
    value = false;
    Testing::pumpMessages(severalTicksMs);
    EXPECT_EQ(calls, 0);
}

TEST(ParametersListener, NoCallbackAfterDestruction)
{
    bool value = false;
    int calls = 0;
    auto listener = std::make_unique<Parameters::Listener>(Connector(value), [&] { ++calls; }, false);
    listener.reset();
    value = true;
    Testing::pumpMessages(severalTicksMs);
    EXPECT_EQ(calls, 0);
}

TEST(ParametersListener, KeepsAnOwnedParameterAlive)
{
    int calls = 0;
    std::unique_ptr<Parameters::Listener> listener;
    std::atomic<bool> flag { false };
    {
        Connector temporary(flag);
        listener = std::make_unique<Parameters::Listener>(temporary, [&] { ++calls; }, false);
    }
    // The temporary connector is gone, so what the listener holds has to keep the view of flag
    // alive.
    flag = true;
    EXPECT_TRUE(Testing::pumpUntil([&] { return calls == 1; }));
}
} // namespace
