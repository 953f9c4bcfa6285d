// The libFuzzer entry points of one target, chosen by KESH_FUZZ_TARGET (the name in getTargets).
#include "tests/fuzz/Harness.h"

#include <cstdio>
#include <cstdlib>

// Defined by libFuzzer: mutates the data in place and returns the new size.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace
{
// Set once by LLVMFuzzerInitialize, which libFuzzer calls first, so the other entry points use it
// without a null check.
const Kesh::Fuzz::Target* target = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Kesh::Fuzz::initialise();
    target = Kesh::Fuzz::findTarget(KESH_FUZZ_TARGET);
    if (target == nullptr)
    {
        std::fprintf(stderr, "fuzz: no target named %s\n", KESH_FUZZ_TARGET);
        std::exit(2);
    }
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed)
{
    if (target->mutate != nullptr)
        return target->mutate(data, size, maxSize, seed);
    // Defining a custom mutator replaces libFuzzer's own, so targets without one must be passed on
    // explicitly.
    return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The result is ignored because refusing an input is a normal outcome; broken guarantees abort
    // inside the loader.
    target->load(data, size);
    Kesh::Fuzz::finishInput();
    return 0;
}
