#include "audio/synth/MPEVoiceWithADSR.h"

namespace Kesh::Audio
{
MPEVoiceWithADSR::MPEVoiceWithADSR() = default;

void MPEVoiceWithADSR::noteStarted()
{
    envelope.noteOn();
    onNoteStarted();
}

void MPEVoiceWithADSR::noteStopped(bool allowTailOff)
{
    envelope.noteOff();
    onNoteStopped(allowTailOff);

    // The envelope keeps its level, so a voice reused at once starts its next attack from there.
    if (! allowTailOff)
        clearNote();
}

void MPEVoiceWithADSR::renderNextBlock(juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    // A view over the range: no allocation for up to 32 channels (the buffer's preallocated space).
    juce::AudioBuffer<float> view(outputBuffer.getArrayOfWritePointers(),
                                  outputBuffer.getNumChannels(),
                                  startSample,
                                  numSamples);
    processVoiceBlock(view);
}

void MPEVoiceWithADSR::setCurrentSampleRate(double newRate)
{
    MPESynthVoice::setCurrentSampleRate(newRate);
    envelope.setSampleRate(newRate);
}

void MPEVoiceWithADSR::processVoiceBlock(juce::AudioBuffer<float>& view)
{
    renderVoice(view);

    if (! usesEnvelope())
    {
        if (canRelease())
            clearNote();
        return;
    }

    const auto numSamples = view.getNumSamples();
    const auto numChannels = view.getNumChannels();

    if (envelope.isIdle())
    {
        view.clear();
    }
    else
    {
        if (numSamples == 0)
            return;

        auto* const* channels = view.getArrayOfWritePointers();

        if (envelope.isSustaining())
        {
            // A held note spends most of its life here: one gain for the whole block.
            const auto gain = envelope.sustain;
            envelope.skipSustain(numSamples);
            for (int c = 0; c < numChannels; ++c)
                juce::FloatVectorOperations::multiply(channels[c], gain, numSamples);
            return; // still sustaining: nothing to free
        }

        for (int i = 0; i < numSamples; ++i)
        {
            const auto gain = envelope.getNextSample();

            for (int c = 0; c < numChannels; ++c)
                channels[c][i] *= gain;
        }
    }

    if (envelope.isIdle() && canRelease())
        clearNote();
}
} // namespace Kesh::Audio
