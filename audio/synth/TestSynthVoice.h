#pragma once

#include "audio/synth/MPEVoiceWithADSR.h"
#include "audio/synth/SineOscillator.h"

namespace Kesh::Audio
{
// The test tone generator's voice: a sine or square at the note's pitch (A at note 69, following
// the bend), louder with velocity, shaped by the base's envelope. Audio thread except
// construction and prepare.
class TestSynthVoice : public MPEVoiceWithADSR
{
public:
    explicit TestSynthVoice(bool square = false) noexcept : oscillator(square) {}

    void onNoteStarted() override { updateFrequency(); }
    void notePitchbendChanged() override { updateFrequency(); }
    void prepare(int numChannels, int blockSize, double sampleRate) override;
    void renderVoice(juce::AudioBuffer<float>& view) override;

    const SineOscillator& getOscillator() const noexcept { return oscillator; }

private:
    void updateFrequency() noexcept;

    SineOscillator oscillator;
};
} // namespace Kesh::Audio
