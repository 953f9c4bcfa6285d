#include "audio/wavetable/TableReader.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Audio::WavetableSynth
{
namespace
{
constexpr int maxChannels = 8;
}

float readCubic(const float* table, int length, double phase) noexcept
{
    if (length <= 0)
        return 0.0f;

    if (phase >= 1.0)
        return phase <= 1.5 ? table[length - 1] : 0.0f;

    const auto pos = phase * (double) (length - 1);
    const auto i = std::max(0, (int) pos);
    const auto t = (float) (pos - std::floor(pos));
    const auto p0 = table[std::max(i, 1) - 1];
    const auto p1 = table[i];
    const auto p2 = table[std::min(i + 1, length - 1)];
    const auto p3 = table[std::min(i + 2, length - 1)];

    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t
                   + (p3 - p0 + 3.0f * (p1 - p2)) * t * t * t);
}

void readTable(const juce::AudioBuffer<float>& table, const double* phases, juce::AudioBuffer<float>& dest, int numSamples) noexcept
{
    const auto tableChannels = table.getNumChannels();
    const auto length = table.getNumSamples();
    const auto numChannels = std::min(dest.getNumChannels(), maxChannels);
    numSamples = std::min(numSamples, dest.getNumSamples());

    if (numSamples <= 0)
        return;

    if (tableChannels <= 0 || length <= 0)
    {
        dest.clear(0, numSamples);
        return;
    }

    const float* sources[maxChannels] {};
    float* outs[maxChannels] {};
    for (int c = 0; c < numChannels; ++c)
    {
        sources[c] = table.getReadPointer(c % tableChannels);
        outs[c] = dest.getWritePointer(c);
    }

    const auto last = length - 1;

    // The position and weights are worked out once per sample for every channel.
    for (int k = 0; k < numSamples; ++k)
    {
        const auto phase = phases[k];

        if (phase >= 1.0)
        {
            for (int c = 0; c < numChannels; ++c)
                outs[c][k] = phase <= 1.5 ? sources[c][last] : 0.0f;
            continue;
        }

        const auto pos = phase * (double) last;
        const auto i = std::max(0, (int) pos);
        const auto t = (float) (pos - (double) i); // pos is never negative: its floor is i
        const auto i0 = std::max(i, 1) - 1;
        const auto i2 = std::min(i + 1, last);
        const auto i3 = std::min(i + 2, last);

        for (int c = 0; c < numChannels; ++c)
        {
            const auto* source = sources[c];
            const auto p0 = source[i0];
            const auto p1 = source[i];
            const auto p2 = source[i2];
            const auto p3 = source[i3];
            outs[c][k] = 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t
                                 + (p3 - p0 + 3.0f * (p1 - p2)) * t * t * t);
        }
    }

    // Channels beyond the ones read at once (never used by the synthesiser) read one by one.
    for (int c = numChannels; c < dest.getNumChannels(); ++c)
    {
        const auto* source = table.getReadPointer(c % tableChannels);
        auto* out = dest.getWritePointer(c);
        for (int k = 0; k < numSamples; ++k)
            out[k] = readCubic(source, length, phases[k]);
    }
}
} // namespace Kesh::Audio::WavetableSynth
