#pragma once

#include "audio/dsp/AnalogDelayParams.h"
#include "audio/wavetable/OscillatorParam.h"
#include "framework/parameters/VolumeParameter.h"
#include "plugin/params/ParamList.h"

#include <array>
#include <memory>

// The built-in synthesiser's parameter tree. Built on the message thread (inside the product
// state); the voices read the parameters' current values on the audio thread through JUCE's
// atomics, without locks.
namespace Kesh::Audio::WavetableSynth
{
using FloatHolder = ParamHolder<juce::AudioParameterFloat>;
using IntHolder = ParamHolder<juce::AudioParameterInt>;
using BoolHolder = ParamHolder<juce::AudioParameterBool>;
using VolumeHolder = ParamHolder<VolumeParameter>;
using OscillatorHolder = ParamHolder<OscillatorParam>;

// A float parameter of this tree: a linear range whose values snap to multiples of 0.01 (its ends
// included). Its text is the shortest decimal that reads back as the same value, so a sound saved
// as texts loads back unchanged.
struct FloatParamHolder : FloatHolder
{
    FloatParamHolder(const char* id, const char* name, float minimum, float maximum, float defaultValue);
};

// One oscillator's unison: the number of copies and the two amounts.
class UnisonParams : public ParamList
{
public:
    UnisonParams();

    IntHolder unison;               // "Unison": 1 to 2 copies
    FloatParamHolder unisonDepth;   // "UnisonDepth": read by no audio code
    FloatParamHolder unisonSpread;  // "UnisonSpread": detune and pan of the copies
};

// One oscillator: entries "Enable", "Type", "Octave", "Volume", "Tune" and the child list "Unison".
class OSCParams : public ParamList
{
public:
    // The Type choices come from the wavetable list, which is listed (not loaded) on first use.
    OSCParams();

    BoolHolder enable;
    OscillatorHolder type;
    IntHolder octave;
    VolumeHolder volume;
    IntHolder tune;
    std::shared_ptr<UnisonParams> unison;
};

// "Sync" and the four oscillators "OSC 0" to "OSC 3".
class OscillatorParams : public ParamList
{
public:
    static constexpr int numOscillators = 4;

    OscillatorParams();

    OSCParams& operator[](int index) { return oscillators[(size_t) index]; }
    const OSCParams& operator[](int index) const { return oscillators[(size_t) index]; }

    BoolHolder sync; // read by no audio code
    std::array<OSCParams, numOscillators> oscillators;
};

class SubOSCParams : public ParamList
{
public:
    SubOSCParams();

    VolumeHolder subVolume; // linear gain; the voice plays the sub at a tenth of it
    IntHolder subOctave;
};

class FilterParams : public ParamList
{
public:
    FilterParams();

    BoolHolder enable;
    FloatParamHolder cutoff;      // Hz; bypassed at the top of its range
    FloatParamHolder resonance;
    FloatParamHolder keyTracking; // share of the note frequency added to the cutoff
};

class ADSRParams : public ParamList
{
public:
    ADSRParams();

    FloatParamHolder attack;
    FloatParamHolder decay;
    FloatParamHolder sustain;
    FloatParamHolder release;
};

// The whole tree, with the child lists "Oscillators", "Filter", "ADSR", "Delay" and "Sub".
class Params : public ParamList
{
public:
    Params();

    OscillatorParams oscillators;
    SubOSCParams sub;
    FilterParams filter;
    ADSRParams adsr;
    AnalogDelay::Params delay;
};
} // namespace Kesh::Audio::WavetableSynth
