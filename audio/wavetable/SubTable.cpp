#include "audio/wavetable/SubTable.h"

#include "framework/singleton/Singleton.h"

#include <cstdlib>

#if defined(__linux__)
 #include <sys/mman.h>
#endif

namespace Kesh::Audio::WavetableSynth
{
SubTable::SubTable() : juce::AudioBuffer<float>(1, sineLength) {}

SubTable::SubTable(int numChannels, int numSamples) : juce::AudioBuffer<float>(numChannels, numSamples) {}

const SubTable& SubTable::getInstance()
{
    return Singleton::getInstance<SubTable>([] {
        auto table = std::make_unique<SubTable>();
        auto* samples = table->getWritePointer(0);
        const auto step = juce::MathConstants<float>::twoPi * (1.0f / (float) sineLength);

        for (int i = 0; i < sineLength; ++i)
            samples[i] = std::sin((float) i * step);

        return table;
    });
}

const SubTable* SubTable::getInstanceIfBuilt() noexcept
{
    return Singleton::getInstanceWithoutCreating<SubTable>();
}

void SubTable::FreeMemory::operator()(float* memory) const noexcept
{
    std::free(memory);
}

void SubTable::makeInterleavedCopy()
{
    interleaved.reset();
    interleavedBytes = 0;

    const auto length = (size_t) std::max(0, getNumSamples());
    if (getNumChannels() != 2 || length == 0)
        return;

    // Large copies start on a 2 MiB boundary, where the system can back them with huge pages: a
    // voice's reads jump across the whole table, and 4 KiB pages would miss the TLB on nearly
    // every one.
    constexpr size_t hugePage = 2u << 20;
    const auto bytes = 2 * length * sizeof(float);
    const auto alignment = bytes >= hugePage ? hugePage : alignof(std::max_align_t);
    const auto rounded = (bytes + alignment - 1) / alignment * alignment;
    auto* memory = static_cast<float*>(std::aligned_alloc(alignment, rounded));
    if (memory == nullptr)
        return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (alignment == hugePage)
        madvise(memory, rounded, MADV_HUGEPAGE);
#endif

    const auto* left = getReadPointer(0);
    const auto* right = getReadPointer(1);
    for (size_t i = 0; i < length; ++i)
    {
        memory[2 * i] = left[i];
        memory[2 * i + 1] = right[i];
    }
    interleaved.reset(memory);
    interleavedBytes = rounded;
}
} // namespace Kesh::Audio::WavetableSynth
