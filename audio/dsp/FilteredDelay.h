#pragma once

#include "audio/dsp/FeedbackDelay.h"

#include <algorithm>

namespace Kesh::Audio::Filters
{
// The feedback delay with a filter in its loop: the fed-back signal enters before the filter and
// again after it, so every repeat passes the filter once more. Threads as for FeedbackDelay.
template <typename Filter>
class FilteredDelay : public FeedbackDelay
{
public:
    void reset() override
    {
        FeedbackDelay::reset();
        filter.reset();
    }

    void prepare(const juce::dsp::ProcessSpec& spec) override
    {
        prepareLine(spec);
        filter.prepare(spec.sampleRate);
    }

    // Audio thread. Recomputes the loop filter's coefficients; its state is kept.
    void setFilter(float cutoff, float q) noexcept { filter.setParameters(cutoff, q); }

    const Filter& getFilter() const noexcept { return filter; }

    void process(juce::AudioBuffer<float>& buffer) override
    {
        const auto numSamples = buffer.getNumSamples();
        const auto numChannels = buffer.getNumChannels();
        const auto numSets = std::min(line.getNumChannels(), numChannels);

        if (numSamples == 0)
            return;

        // The loop's decaying tail would otherwise run through denormals, which cost many times
        // the normal time per sample.
        juce::ScopedNoDenormals noDenormals;

        // Not prepared: there is no line, so there is nothing delayed to return.
        if (line.getNumChannels() == 0)
        {
            buffer.clear();
            return;
        }

        forEachSegment(numSamples,
                       [&](int start, int length, float delaySamples, float gain)
                       {
                           setReadOffset(delaySamples);

                           for (int set = 0; set < numSets; ++set)
                               processSet(set, buffer.getWritePointer(set, start), length, gain);

                           // A mono line heard on two channels, or channels past the second: each
                           // gets the wet signal of the set it shares.
                           for (int c = numSets; c < numChannels; ++c)
                               juce::FloatVectorOperations::copy(buffer.getWritePointer(c, start),
                                                                 buffer.getReadPointer(c % numSets, start),
                                                                 length);
                       });
    }

protected:
    void processSet(int set, float* samples, int length, float gain) noexcept
    {
        auto* data = line.getWritePointer(set);
        auto& fed = feedback[(size_t) set];
        auto& write = writePosition[(size_t) set];
        auto& read = readPosition[(size_t) set];

        for (int i = 0; i < length; ++i)
        {
            const auto x = samples[i] + fed;
            const auto y = filter.processSample(set, x);

            data[write] = y + fed;
            write = (write == 0 ? lineLength : write) - 1;

            auto i0 = read + wholeOffset;
            auto i1 = i0 + 1;

            if (i1 >= lineLength)
            {
                i0 %= lineLength;
                i1 %= lineLength;
            }

            const auto a = data[i0];
            const auto b = data[i1];
            read = (read == 0 ? lineLength : read) - 1;

            const auto v = a + (b - a) * fraction;
            fed = v * gain;
            samples[i] = v;
        }
    }

    Filter filter;
};
} // namespace Kesh::Audio::Filters
