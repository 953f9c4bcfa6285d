/*
 * Pins how the manager keeps functions by name: indexing an unknown name inserts a callable no-op,
 * and assigning to a known name replaces its function.
 */
#include "framework/appfunctions/Manager.h"

#include <gtest/gtest.h>

namespace
{
using Kesh::AppFunctions::Manager;

TEST(AppFunctions, AnUnregisteredFunctionDoesNothingAndStaysAsAnEntry)
{
    auto& manager = Manager::getInstance();
    EXPECT_EQ(&manager, &Manager::getInstance());

    // The reference must stay tied to the stored entry, because the later assignment is observed
    // through it.
    auto& entry = manager["Never Registered"];
    entry();
    EXPECT_EQ(&entry, &manager["Never Registered"]) << "the inserted no-op stays under the name";

    // A later registration reaches callers that kept the reference.
    int calls = 0;
    manager["Never Registered"] = [&] { ++calls; };
    entry();
    EXPECT_EQ(calls, 1);
}

TEST(AppFunctions, RegisteringANameAgainKeepsTheLaterFunction)
{
    auto& manager = Manager::getInstance();
    int first = 0, second = 0;

    manager[Kesh::AppFunctions::showPluginAudioSettings] = [&] { ++first; };
    manager[Kesh::AppFunctions::showPluginAudioSettings] = [&] { ++second; };
    // The literal equals the constant's text, so this reaches the entry assigned twice above.
    manager["Show Plugin Audio Settings"]();

    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}
} // namespace
