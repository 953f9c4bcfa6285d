/*
 * Checks that a CallbackFunc built from nothing, nullptr or an empty std::function is a harmless
 * no-op, and that copies run the same callable.
 */
#include "framework/core/CallbackFunc.h"

#include <gtest/gtest.h>

namespace Kesh
{
TEST(CallbackFunc, EmptyFormsAreNoOpsThatMayBeCalled)
{
    const CallbackFunc byDefault;
    const CallbackFunc fromNull = nullptr;
    // Calling an empty std::function directly would throw std::bad_function_call.
    const CallbackFunc fromEmptyFunction = std::function<void()>();
    byDefault();
    fromNull();
    fromEmptyFunction();
}

TEST(CallbackFunc, CopiesRunTheWrappedCallable)
{
    int calls = 0;
    const CallbackFunc original = [&] { ++calls; };
    const auto copy = original;
    original();
    copy();
    EXPECT_EQ(calls, 2);
}
} // namespace Kesh
