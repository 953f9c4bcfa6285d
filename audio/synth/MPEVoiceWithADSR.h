#pragma once

#include "audio/synth/ADSR.h"
#include "audio/synth/MPESynthVoice.h"

namespace Kesh::Audio
{
// A voice with an amplitude envelope. A concrete voice writes only its raw signal (renderVoice);
// this base applies the envelope and frees the voice once the envelope has finished.
//
// Every operation but construction and prepare runs on the audio thread inside the synthesiser's
// block rendering and must not lock or allocate; prepare runs on the message thread while audio is
// stopped. The owner may set the envelope's parameters on the audio thread before each block.
class MPEVoiceWithADSR : public MPESynthVoice
{
public:
    MPEVoiceWithADSR();
    ~MPEVoiceWithADSR() override = default;

    bool isActive() const override { return MPESynthVoice::isActive(); }
    void noteStarted() override;
    void noteStopped(bool allowTailOff) override;
    void notePressureChanged() override {}
    void notePitchbendChanged() override {}
    void noteTimbreChanged() override {}
    void noteKeyStateChanged() override {}
    void renderNextBlock(juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using MPESynthVoice::renderNextBlock;

    // The envelope keeps its rates until recalculateRates: only the rate is stored here.
    void setCurrentSampleRate(double newRate) override;

    // Renders the raw signal into the view, then applies the envelope; frees the voice when the
    // envelope is idle.
    virtual void processVoiceBlock(juce::AudioBuffer<float>& view);

    // The concrete voice writes its signal over the whole view (every channel, every sample).
    virtual void renderVoice(juce::AudioBuffer<float>& view) = 0;

    virtual void prepare(int numChannels, int blockSize, double sampleRate) {}

    // Whether the note may be cleared when the envelope has finished.
    virtual bool canRelease() { return true; }

    virtual void onNoteStarted() {}
    virtual void onNoteStopped(bool allowTailOff) {}
    virtual bool usesEnvelope() { return true; }

    ADSR envelope { 0.01f, 0.0f, 1.0f, 1.0f, 0.1f, false, 44100.0 };
};
} // namespace Kesh::Audio
