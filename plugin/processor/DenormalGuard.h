#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

#if defined(__SSE__) || defined(_M_X64)
 #include <xmmintrin.h>
#endif

namespace Kesh::Audio
{
// For its scope, the floating-point status with flush-to-zero and denormals-are-zero set (mask
// 0x8040 on x86, FZ on 64-bit ARM); at its end, the status it began with, as
// juce::ScopedNoDenormals does. The register is written only where that changes it: a write
// stalls the processor, and many hosts call with both bits set already. Elsewhere it is JUCE's
// guard. The thread that runs the scope; no lock, no allocation.
class DenormalGuard
{
public:
#if defined(__SSE__) || defined(_M_X64) || defined(__aarch64__)
    DenormalGuard() noexcept : saved(read())
    {
        if ((saved & mask) != mask)
            write(saved | mask);
    }

    ~DenormalGuard() noexcept
    {
        if (read() != saved)
            write(saved);
    }
#endif

    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
#if defined(__SSE__) || defined(_M_X64)
    using Word = unsigned int;
    static constexpr Word mask = 0x8040;
    static Word read() noexcept { return _mm_getcsr(); }
    static void write(Word word) noexcept { _mm_setcsr(word); }
    const Word saved;
#elif defined(__aarch64__)
    using Word = std::uint64_t;
    static constexpr Word mask = Word { 1 } << 24;
    static Word read() noexcept
    {
        Word word;
        asm volatile("mrs %0, fpcr" : "=r"(word));
        return word;
    }
    static void write(Word word) noexcept { asm volatile("msr fpcr, %0" : : "r"(word)); }
    const Word saved;
#else
    const juce::ScopedNoDenormals guard;
#endif
};
} // namespace Kesh::Audio
