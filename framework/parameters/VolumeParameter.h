#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kesh::Audio
{
// A host parameter whose values are linear gains but whose range, skew and texts are given in
// decibels: the centre level sits at the middle of a control's travel, texts read "-6.02 dB", and
// anything at or below -100 dB is silence (a gain of exactly 0).
class VolumeParameter : public juce::AudioParameterFloat
{
public:
    VolumeParameter(juce::ParameterID id,
                    const juce::String& name,
                    float minDb,
                    float maxDb,
                    float centreDb,
                    float defaultDb);

    // Sets a gain (not decibels), as for any float parameter.
    VolumeParameter& operator=(float gain)
    {
        juce::AudioParameterFloat::operator=(gain);
        return *this;
    }

    // The gain of a level in decibels; -100 dB and below is 0.
    static float gainFromDecibels(float db);
    // The text of a gain: two decimals and " dB", never below -100.00 dB.
    static juce::String textFromGain(float gain);
    // The gain of a text's leading number read as decibels.
    static float gainFromText(const juce::String& text);
};
} // namespace Kesh::Audio
