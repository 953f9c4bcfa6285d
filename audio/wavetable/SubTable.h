#pragma once

#include <juce_audio_basics/juce_audio_basics.h>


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
};
} // namespace Kesh::Audio::WavetableSynth
