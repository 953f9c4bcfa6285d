#pragma once

#include <gtest/gtest.h>

#include <cstdint>

// Sanitizer runtimes own the allocator, so the counting hook is left out of sanitizer builds and the
// tests that need it skip there (the plain build runs them).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define KESH_NO_ALLOCATION_HOOK 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(realtime_sanitizer)
  #define KESH_NO_ALLOCATION_HOOK 1
 #endif
#endif

// At the top of a test that asserts "no allocation": fails when the hook is missing from a plain
// build, so the test cannot pass vacuously, and skips in sanitizer builds.
#if KESH_NO_ALLOCATION_HOOK
 #define KESH_REQUIRE_ALLOCATION_HOOK() GTEST_SKIP() << "no allocation hook in sanitizer builds"
#else
 #define KESH_REQUIRE_ALLOCATION_HOOK() \
     ASSERT_TRUE(::Kesh::Testing::AllocationCounter::isHookActive()) << "the allocation hook is not linked into this test program"
#endif

namespace Kesh::Testing
{
// Counts the heap allocations and releases made on the calling thread while it lives: every
// malloc-family call and every global operator new/delete of the test program goes through a
// counting hook, which counts only inside such a scope. Scopes nest; each one reports what
// happened since it was opened. Other threads' allocations never count.
//
//     AllocationCounter counter;
//     runAudioSide();
//     EXPECT_EQ (counter.getAllocations(), 0);
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    // Allocations (malloc, calloc, realloc, aligned allocations, operator new) since construction.
    std::int64_t getAllocations() const noexcept;
    // Releases (free of a non-null pointer, operator delete) since construction.
    std::int64_t getDeallocations() const noexcept;

    // Whether the hook sees allocations at all: makes and frees one block inside a scope of its
    // own. A test asserting "no allocation" checks this first so that it cannot pass vacuously.
    static bool isHookActive();

private:
    std::int64_t allocationsAtStart;
    std::int64_t deallocationsAtStart;
};
} // namespace Kesh::Testing
