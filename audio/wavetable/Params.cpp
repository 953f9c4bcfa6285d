/*
 * Defines the synthesiser's parameters with their ranges and defaults, and nests them into named
 * lists. The holders are members, constructed first and registered in the constructor bodies, so a
 * list is given only finished holders. The float parameters declared through FloatParamHolder
 * share one range shape and one text format.
 */
#include "audio/wavetable/Params.h"

#include "audio/wavetable/SampleList.h"

#include <cmath>

namespace Kesh::Audio::WavetableSynth
{
namespace
{
juce::String shortestText(float value)
{
    // Tries one format after another and compares the floats exactly, so the first text that reads
    // back unchanged wins: 0.25 gives "0.25".
    for (int decimals = 0; decimals < 9; ++decimals)
    {
        const juce::String text(value, decimals);
        if (text.getFloatValue() == value)
            return text;
    }
    return juce::String(value, 9);
}

juce::AudioParameterFloatAttributes floatAttributes()
{
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction([](float value, int maximumLength) {
            // A positive maximumLength may cut digits off, and the cut text can then read back as
            // a different value.
            const auto text = shortestText(value);
            return maximumLength > 0 ? text.substring(0, maximumLength) : text;
        })
        .withValueFromStringFunction([](const juce::String& text) { return text.getFloatValue(); });
}

// Linear, with the legal values on the 0.01 grid counted from 0 and both ends legal: a range such
// as 0.005 to 1 then keeps a default of 0.01 (a grid counted from the start would move it to 0.015
// at the first host set or state load) and its own start 0.005.
juce::NormalisableRange<float> floatRange(float minimum, float maximum)
{
    juce::NormalisableRange<float> range(
        minimum,
        maximum,
        [](float start, float end, float proportion) { return start + (end - start) * proportion; },
        [](float start, float end, float value) { return end > start ? (value - start) / (end - start) : 0.0f; },
        [](float start, float end, float value) {
            if (value <= start)
                return start;
            if (value >= end)
                return end;
            // 0.333 becomes 33.3, then 33, then 0.33. The clamp keeps a value just inside an end
            // from being rounded past it.
            return juce::jlimit(start, end, std::round(value * 100.0f) / 100.0f);
        });
    // The function above does the snapping; the interval tells code that reads the range how large
    // a step is.
    range.interval = 0.01f;
    return range;
}

void addAll(ParamList& list, std::initializer_list<ParamHolderBase*> holders)
{
    for (auto* holder : holders)
        list.add(*holder);
}
} // namespace

FloatParamHolder::FloatParamHolder(const char* id, const char* name, float minimum, float maximum, float defaultValue)
    : FloatHolder(juce::String(id),
                  juce::String(name),
                  floatRange(minimum, maximum),
                  defaultValue,
                  floatAttributes())
{
}

// The upper end of 2 matches Oscillator::maxCopies. Raising it here alone adds no copies, as
// render clamps the count.
UnisonParams::UnisonParams()
    : unison("Unison", "Unison", 1, 2, 1),
      unisonDepth("UnisonDepth", "Unison Depth", 0.0f, 1.0f, 0.5f),
      unisonSpread("UnisonSpread", "Unison Spread", 0.0f, 1.0f, 0.5f)
{
    addAll(*this, { &unison, &unisonDepth, &unisonSpread });
}

// The Type choices are fixed here from the names listed at this moment. The chosen index is the
// position render passes to getTable, so choices and entries must keep the same order.
OSCParams::OSCParams()
    : enable("Enable", "Enable", false),
      type("Type", "Type", OscillatorParam::choicesFor(SampleList::getInstance().getNames()), 0),
      octave("Octave", "Octave", -3, 3, 0),
      volume("Volume", "Volume", -100.0f, 6.0f, -15.0f, 0.0f),
      tune("Tune", "Tune", -24, 24, 0),
      unison(std::make_shared<UnisonParams>())
{
    addAll(*this, { &enable, &type, &octave, &volume, &tune });
    addList(*unison, "Unison");
}

OscillatorParams::OscillatorParams() : sync("Sync", "Sync", false)
{
    add(sync);
    for (int i = 0; i < numOscillators; ++i)
        addList(oscillators[(size_t) i], "OSC " + juce::String(i));
}

SubOSCParams::SubOSCParams()
    : subVolume("SubVolume", "SubVolume", -100.0f, 3.0f, 0.0f, 0.0f),
      subOctave("SubOctave", "SubOctave", -3, 3, -2)
{
    addAll(*this, { &subVolume, &subOctave });
}

FilterParams::FilterParams()
    : enable("Enable", "Enable", true),
      cutoff("Cutoff", "Cutoff", 10.0f, 12000.0f, 8000.0f),
      resonance("Resonance", "Resonance", 0.1f, 3.0f, 1.0f),
      keyTracking("KeyTracking", "Key Tracking", 0.0f, 1.0f, 1.0f)
{
    addAll(*this, { &enable, &cutoff, &resonance, &keyTracking });
}

// The defaults of 0.005 are the start of the range and so survive snapping. Sustain shares that
// range and cannot reach 0.
ADSRParams::ADSRParams()
    : attack("Attack", "Attack", 0.005f, 1.0f, 0.005f),
      decay("Decay", "Decay", 0.005f, 1.0f, 1.0f),
      sustain("Sustain", "Sustain", 0.005f, 1.0f, 1.0f),
      release("Release", "Release", 0.005f, 1.0f, 0.01f)
{
    addAll(*this, { &attack, &decay, &sustain, &release });
}

// The lists are added in a different order from the members' declaration: Sub comes last here.
Params::Params()
{
    addList(oscillators, "Oscillators");
    addList(filter, "Filter");
    addList(adsr, "ADSR");
    addList(delay, "Delay");
    addList(sub, "Sub");
}
} // namespace Kesh::Audio::WavetableSynth
