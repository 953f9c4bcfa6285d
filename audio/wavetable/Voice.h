#pragma once

#include "audio/dsp/GainRamp.h"
#include "audio/synth/MPEVoiceWithADSR.h"
#include "audio/wavetable/Oscillator.h"
#include "audio/wavetable/VoiceSettings.h"

#include <array>
#include <vector>

namespace Kesh::Audio::WavetableSynth
{
// The built-in synthesiser's voice: four wavetable oscillators and a sine sub-oscillator, through a
// two-stage state-variable low-pass with key tracking, scaled by a velocity gain; the base applies
// the amplitude envelope.
//
// Construction and prepare run on the message thread while audio is stopped; everything else on
// the audio thread, where nothing allocates, locks or waits. The voice reads its parameters from
// the settings record its owner points it at before each block.
class Voice : public MPEVoiceWithADSR
{
public:
    static constexpr int numOscillators = 4;
    static constexpr int filterChannels = 2;
    static constexpr int filterStages = 2;
    // The filter's cutoff is kept below this share of the sample rate, where tan() stays usable.
    static constexpr double maximumCutoffRatio = 0.45;

    enum FilterMode : int
    {
        lowPass = 0,
        bandPass = 1,
        highPass = 2
    };

    Voice();

    // Audio thread (or before rendering): the settings this voice reads from; null plays silence.
    void setSettings(const VoiceSettings* settings) noexcept { params = settings; }
    const VoiceSettings* getSettings() const noexcept { return params; }

    // Message thread, audio stopped. The first voice to be prepared builds the sine table and loads
    // the wavetables.
    void prepare(int numChannels, int blockSize, double sampleRate) override;
    void onNoteStarted() override;
    void renderVoice(juce::AudioBuffer<float>& view) override;

    float getFrequency() const noexcept { return frequency; }
    float getVelocityGain() const noexcept { return velocityGain; }
    // The filter's current cutoff (Hz) as last computed, before limiting.
    float getLastCutoff() const noexcept { return lastCutoff; }

    // tune * 2^((note + bend) / 12 - 5.75): note 69 without bend plays the tune frequency.
    static double frequencyOf(double tune, int note, double bendSemitones) noexcept;
    // 0.1 + 0.9 * velocity / 16383 for a 14-bit velocity.
    static float velocityGainOf(int velocity14) noexcept;
    // The voice frequency shifted by whole octaves.
    static double subFrequencyOf(double voiceFrequency, int octaves) noexcept;

private:
    struct SubPhase
    {
        double phase = 0.0; // cycles, 0 up to 1
        double phaseScale = 1.0 / 44100.0;
        std::vector<double> phaseList;
        double lastPhase = 0.0;
        // The step per sample and what it was worked out from.
        double step = 0.0;
        float stepFrequency = -1.0f;
        int stepOctaves = 0;
        double stepScale = 0.0;
    };

    // What the frequency was last worked out from.
    struct Pitch
    {
        float tune = -1.0f;
        int note = -1;
        double bend = 0.0;
    };

    void updateFrequency() noexcept;
    void renderPiece(juce::AudioBuffer<float>& out) noexcept;
    // Adds the sub-oscillator into the first numChannels channels of out (scratchView is room).
    void addSub(juce::AudioBuffer<float>& out, juce::AudioBuffer<float>& scratchView, int numSamples, int numChannels) noexcept;
    // Filters the piece when the filter is on; true when it also applied the velocity gain.
    bool filter(juce::AudioBuffer<float>& out) noexcept;
    void filterStereo(float* left, float* right, int numSamples, float outputGain) noexcept;
    void computeCoefficients() noexcept;
    void resetFilter() noexcept;

    const VoiceSettings* params = nullptr;
    juce::AudioBuffer<float> scratch;
    float frequency = 0.0f;
    Pitch pitch;
    float velocityGain = 1.0f;
    std::array<Oscillator, numOscillators> oscillators;
    GainRamp subGain { 0.1 };
    SubPhase subPhase;

    double filterSampleRate = 44100.0;
    float g = 0.0f;
    float h = 0.0f;
    float r2 = 0.0f;
    int32_t stages = filterStages;
    int32_t mode = lowPass;
    float lastCutoff = 1000.0f;
    float lastResonance = 0.1f;
    // [channel][stage] = { s1, s2 }
    float filterState[filterChannels][filterStages][2] {};
};
} // namespace Kesh::Audio::WavetableSynth
