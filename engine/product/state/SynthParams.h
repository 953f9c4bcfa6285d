#pragma once

#include "audio/wavetable/Params.h"
#include "framework/parameters/VolumeParameter.h"
#include "plugin/params/ParamList.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
// The synthesiser sound's parameters: the global settings, then the synthesiser's own tree as the
// child list "Synth". The state registers the list with an inner processor of its own, never with
// the main processor; the host reaches these parameters only through the product's forwarding
// parameters. The block process reads their values through JUCE's atomics.
class SynthParams : public ParamList
{
public:
    // The entries and the child list; "Master" is kept out of sound preset files (a sound does not
    // change the listener's level) but travels in the host state and undo snapshots.
    SynthParams();

    ParamHolder<juce::AudioParameterInt> unison;         // "Unison": 1..2 voices
    ParamHolder<juce::AudioParameterFloat> unisonAmount; // "UnisonAmount": 0..1
    ParamHolder<juce::AudioParameterBool> synthEnable;   // "SynthEnable"
    ParamHolder<VolumeParameter> master;                 // "Master": -100..+3 dB
    WavetableSynth::Params synth;

    // The sound panel has one unison control for all four oscillators: sets each oscillator's
    // voices to "Unison" and both its amounts to "UnisonAmount" where they differ, without
    // listener notification (which takes the parameter's listener lock). Any thread; neither locks
    // nor allocates.
    void handUnisonToOscillators() noexcept;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
