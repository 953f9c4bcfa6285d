#pragma once

#include "plugin/params/ParamList.h"

#include <array>

namespace Kesh::Audio::Plugins::VelorinArp
{
// The arpeggiator's own parameters and the product's host list. The nine members are entries of no
// list: they are reached, saved ("FlatParams") and automated only through the 37 forwarding
// parameters the state adds once every target exists, so the list reflects nothing and its
// "Params" member stays empty. The block process reads the members' values through JUCE's atomics.
class Params : public ParamList
{
public:
    Params();

    ParamHolder<juce::AudioParameterChoice> quantize; // "Quantize": "4/4" .. "1/32", default "1/4"
    ParamHolder<juce::AudioParameterBool> retrigger;
    ParamHolder<juce::AudioParameterInt> transpose;   // semitones, -12..12
    ParamHolder<juce::AudioParameterInt> octave;      // octaves, -3..3
    ParamHolder<juce::AudioParameterChoice> key;      // "C" .. "B"
    ParamHolder<juce::AudioParameterChoice> arpActive; // "Off", "On"
    ParamHolder<juce::AudioParameterBool> tempoSync;
    ParamHolder<juce::AudioParameterFloat> bpm;       // 1..999
    ParamHolder<juce::AudioParameterFloat> tune;      // tuning reference, 430..450 Hz

    // The about popup is open: set by the header's maker logo, cleared when the popup goes. Not
    // saved; message thread only.
    bool aboutShown = false;

    // The sound panel's page: the oscillators while set, the amp and effects otherwise. The
    // editor's alone: no host parameter, saved nowhere, so every run starts on the oscillators.
    bool synthSwitch = true;

    // The switch quantisation of each "Quantize" choice, in beats.
    static constexpr std::array<double, 6> quantizeBeats { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125 };
    // The beats of a choice index; 1 beat for an index outside the choices. Any thread.
    static constexpr double quantizeBeatsOf(int index) noexcept
    {
        return index >= 0 && index < (int) quantizeBeats.size() ? quantizeBeats[(size_t) index] : 1.0;
    }

    // The float parameters of the product: JUCE's linear range with a step of 0.01, texts with two
    // decimals ("0.50").
    static juce::NormalisableRange<float> floatRange(float minimum, float maximum);
};
} // namespace Kesh::Audio::Plugins::VelorinArp
