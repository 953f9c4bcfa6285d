#pragma once

#include <cstdint>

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
