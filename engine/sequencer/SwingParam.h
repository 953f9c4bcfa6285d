#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kesh::Sequencer
{
// The host parameter "Swing", -200..200 %, shown as "25%". Its value lives inside JUCE (atomic);
// a change makes the live patterns recompile their slots on the message thread.
class SwingParam : public juce::AudioParameterInt
{
public:
    using juce::AudioParameterInt::AudioParameterInt;

    static constexpr int minSwing = -200;
    static constexpr int maxSwing = 200;

    juce::String getText(float normalised, int maximumLength) const override;
    // The leading number of the text ("25%" reads 25, no number reads 0), clamped to the range.
    float getValueForText(const juce::String& text) const override;
};
} // namespace Kesh::Sequencer
