// The counting hook: replaces glibc's malloc family (by symbol interposition, forwarding to the
// real allocator) and the global operator new/delete (forwarding to malloc/free). JUCE's own
// containers allocate through malloc/realloc, so hooking only operator new would miss them.
//
// The replacements live in this object file together with AllocationCounter, which the tests
// reference, so the linker always keeps them.
#include "tests/support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
// Plain thread-locals of the executable: reading them never allocates (no lazy TLS set-up).
__attribute__ ((tls_model ("initial-exec"))) thread_local int scopeDepth = 0;
// Both totals only grow and are never reset. Each counter remembers where they stood when it was
// made and reports the difference, which lets counters nest.
__attribute__ ((tls_model ("initial-exec"))) thread_local std::int64_t allocations = 0;
__attribute__ ((tls_model ("initial-exec"))) thread_local std::int64_t deallocations = 0;

} // namespace

#if ! KESH_NO_ALLOCATION_HOOK
extern "C"
{
// glibc's own entry points, declared here by hand. Calling malloc from its replacement would
// recurse without end, and finding the real one through dlsym could itself allocate.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}

namespace
{
// Counts requests, not successes: the hooks call it before the allocator has answered. Outside a
// counter's scope on this thread it does nothing.
inline void noteAllocation() noexcept
{
    if (scopeDepth > 0)
        ++allocations;
}

// Freeing null releases nothing, so it is not counted.
inline void noteDeallocation (void* pointer) noexcept
{
    if (pointer != nullptr && scopeDepth > 0)
        ++deallocations;
}

void* allocateOrThrow (std::size_t size)
{
    // malloc may return null for size 0, which the loop would take for a failure, while operator
    // new has to return a real pointer.
    if (size == 0)
        size = 1;
    for (;;)
    {
        if (auto* p = std::malloc (size))
            return p;
        // A new-handler may release memory, so the request is tried again after it returns; the
        // loop ends with a block, or with an exception when no handler is set or the handler
        // throws.
        if (auto handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (size == 0)
        size = 1;
    auto align = (std::size_t) alignment;
    // posix_memalign refuses alignments below the size of a pointer, so with 8-byte pointers a
    // request for 4 is raised to 8 instead of failing.
    if (align < sizeof (void*))
        align = sizeof (void*);
    for (;;)
    {
        void* p = nullptr;
        if (posix_memalign (&p, align, size) == 0)
            return p;
        if (auto handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}
} // namespace

extern "C"
{
void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

// One allocation, even if the block grows in place, and never a deallocation: malloc, realloc and
// free together give 2 and 1.
void* realloc (void* pointer, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}

void free (void* pointer)
{
    noteDeallocation (pointer);
    __libc_free (pointer);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    // A power of two shares no bit with the number below it: 32 & 31 is 0, but 24 & 23 is 16, so
    // 24 is refused. Refused calls are not counted and leave result untouched.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    noteAllocation();
    auto* p = __libc_memalign (alignment, size);
    // Null for size 0 is a valid answer, passed on as success.
    if (p == nullptr && size != 0)
        return 12; // ENOMEM
    *result = p;
    return 0;
}
}

// Global operator new/delete, every form; they go through the hooked malloc/free above, so each
// allocation is counted exactly once.
void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return std::malloc (size == 0 ? 1 : size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }

void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    // Catches whatever a new-handler throws as well as bad_alloc; an exception leaving this
    // noexcept function would end the program.
    try { return allocateAlignedOrThrow (size, a); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAlignedOrThrow (size, a); } catch (...) { return nullptr; }
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
// The aligned forms need no release function of their own, as free also takes blocks from
// posix_memalign.
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }

#endif

namespace Kesh::Testing
{
// The depth and the totals belong to the current thread, so a counter has to be created, read and
// destroyed on the same one. With one malloc before an inner counter is made and one after, the
// outer reads 2 and the inner 1.
AllocationCounter::AllocationCounter() noexcept
    : allocationsAtStart (allocations), deallocationsAtStart (deallocations)
{
    ++scopeDepth;
}

AllocationCounter::~AllocationCounter()
{
    // Counting stops only when the outermost counter on this thread goes.
    --scopeDepth;
}

std::int64_t AllocationCounter::getAllocations() const noexcept
{
    return allocations - allocationsAtStart;
}

std::int64_t AllocationCounter::getDeallocations() const noexcept
{
    return deallocations - deallocationsAtStart;
}

bool AllocationCounter::isHookActive()
{
#if KESH_NO_ALLOCATION_HOOK
    return false;
#endif
    // The probe nests like any other counter, so a call made within an outer scope adds one
    // allocation and one deallocation to that scope's figures.
    AllocationCounter probe;
    // volatile keeps the compiler from pairing and removing the two calls.
    void* volatile block = std::malloc (24);
    std::free (block);
    // If the calls had gone past the replacements, both figures would be 0.
    return probe.getAllocations() == 1 && probe.getDeallocations() == 1;
}
} // namespace Kesh::Testing
