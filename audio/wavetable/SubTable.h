#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>
#include <memory>

namespace Kesh::Audio::WavetableSynth
{
// One wavetable: a buffer holding one period of a waveform. The oscillators map phase 0 to its
// first and phase 1 to its last sample. The process-wide instance is the sine table of the voices'
// sub-oscillator.
class SubTable : public juce::AudioBuffer<float>
{
public:
    static constexpr int sineLength = 200000;

    // One channel of sineLength samples, not initialised.
    SubTable();
    SubTable(int numChannels, int numSamples);

    // The sine table, sin(2 pi i / 200000) for every sample i; built on the first call (made by
    // the first voice to be prepared, on the message thread) and deleted at shutdown. Any thread: later
    // calls only take the singleton's short creation flag.
    static const SubTable& getInstance();

    // The sine table if it exists, else null. Never creates or waits: for the audio thread.
    static const SubTable* getInstanceIfBuilt() noexcept;

    // Message thread, once the samples are final: keeps a copy of a two-channel table with its
    // channels interleaved (left, right, left, ...), which the oscillators read instead. A table
    // is read at a far place for every output sample, so both channels in one run of memory halve
    // the cache lines and pages each read touches. Other tables keep none. Changing the samples
    // afterwards leaves the copy stale: make it again.
    void makeInterleavedCopy();

    // Any thread: the interleaved copy (2 x getNumSamples() floats), or null.
    const float* getInterleaved() const noexcept { return interleaved.get(); }
    size_t getInterleavedBytes() const noexcept { return interleavedBytes; }

private:
    struct FreeMemory
    {
        void operator()(float* memory) const noexcept;
    };

    std::unique_ptr<float, FreeMemory> interleaved;
    size_t interleavedBytes = 0;
};
} // namespace Kesh::Audio::WavetableSynth
