#pragma once

#include "audio/dsp/GainRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace Kesh::Audio::WavetableSynth
{
class OSCParams;

// One of the voice's four oscillator slots: plays the wavetable its group chooses at the voice
// frequency shifted by octaves and semitones, as one copy or as a detuned, panned unison pair, and
// adds the result into the voice's scratch buffer.
//
// prepare runs on the message thread while audio is stopped; everything else on the audio thread,
// where nothing allocates or locks (the buffers are sized by prepare).
class Oscillator
{
public:
    static constexpr int maxCopies = 2;

    // The frequency and placement of one unison copy.
    struct CopySetting
    {
        float frequency = 0.0f;
        float pan = 0.5f;
        float gain = 1.0f;
    };

    struct Copy
    {
        Copy();

        GainRamp pan { 0.05 };
        double phase = 0.0;       // cycles, 0 up to 1
        double phaseScale = 1.0 / 44100.0;
        std::vector<double> phaseList;
        double lastPhase = 0.0;
        // The equal-power gains of the pan value they were last worked out for.
        float gainsPan = -1.0f;
        EqualPowerGains gains { 0.0f, 0.0f };
    };

    void prepare(int numChannels, int blockSize, double sampleRate);

    // Note start: both phases return to 0 and the pans jump to their places for the given unison
    // count and spread.
    void startNote(int unison, float spread) noexcept;

    // Adds this oscillator's copies, scaled by volume, into samples [0, numSamples) of dest
    // (numSamples no more than the prepared block size). Plays nothing while the wavetables are not
    // loaded or when the group's Type has no table; the phases run on at a volume of 0.
    void render(juce::AudioBuffer<float>& dest, int numSamples, const OSCParams& params, float voiceFrequency,
                float volume = 1.0f) noexcept;

    // The voice frequency shifted by octaves and semitones (single precision).
    static float frequencyFor(float voiceFrequency, int octave, int semitones) noexcept;

    // Fills out with the copies for the oscillator frequency, unison count and spread; returns how
    // many there are (1 or 2).
    static int copiesFor(float frequency, int unison, float spread, std::array<CopySetting, maxCopies>& out) noexcept;

    const Copy& getCopy(int index) const noexcept { return copies[(size_t) index]; }

private:
    // The phase lists of the first numCopies copies for the next numSamples samples.
    void fillPhaseLists(const std::array<CopySetting, maxCopies>& settings, int numCopies, int numSamples) noexcept;

    // What the copies were last worked out from, and what came of it.
    struct CopyInputs
    {
        float voiceFrequency = -1.0f;
        int octave = 0, semitones = 0, unison = 0;
        float spread = 0.0f;

        bool operator==(const CopyInputs& other) const noexcept
        {
            return voiceFrequency == other.voiceFrequency && octave == other.octave && semitones == other.semitones
                   && unison == other.unison && spread == other.spread;
        }
    };

    juce::AudioBuffer<float> buffer;
    std::array<Copy, maxCopies> copies;
    CopyInputs lastInputs;
    std::array<CopySetting, maxCopies> lastSettings {};
    int lastNumCopies = 1;
};
} // namespace Kesh::Audio::WavetableSynth
