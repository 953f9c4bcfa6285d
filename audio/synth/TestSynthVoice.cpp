/*
 * Turns the current MPE note into a tone: the oscillator's pitch is worked out at note start and
 * on bend changes, its level anew for each rendered block.
 */
#include "audio/synth/TestSynthVoice.h"

#include <cmath>

namespace Kesh::Audio
{
void TestSynthVoice::prepare(int, int, double sampleRate)
{
    if (sampleRate > 0.0)
        oscillator.sampleRate = (float) sampleRate;
}

void TestSynthVoice::updateFrequency() noexcept
{
    const auto& note = getCurrentNote();
    const auto pitch = (double) note.initialNote + note.totalPitchbendInSemitones;
    // Note 69 gives 69 / 12 - 5.75 = 0, so 440 Hz; a bend of 12 semitones makes it 81 and 880 Hz.
    oscillator.setFrequency(440.0 * std::pow(2.0, pitch / 12.0 - 5.75));
}

void TestSynthVoice::renderVoice(juce::AudioBuffer<float>& view)
{
    const auto numSamples = view.getNumSamples();

    if (view.getNumChannels() == 0 || numSamples == 0)
        return;

    auto* first = view.getWritePointer(0);

    for (int i = 0; i < numSamples; ++i)
        first[i] = oscillator.getNextSample();

    juce::FloatVectorOperations::multiply(first, oscillator.getGain(), numSamples);

    for (int c = 1; c < view.getNumChannels(); ++c)
        juce::FloatVectorOperations::copy(view.getWritePointer(c), first, numSamples);

    // A velocity of 0 still sounds at 0.3, and 16383 gives a gain of 1.
    const auto velocity = (float) getCurrentNote().noteOnVelocity.as14BitInt() / 16383.0f;
    view.applyGain(0.3f + 0.7f * velocity);
}
} // namespace Kesh::Audio
