/*
 * Declares the sound's global parameters, attaches the synthesiser's own tree below them, and
 * copies the one unison setting to every oscillator. The copy writes only values that differ, so
 * calling it for each block costs little once they agree.
 */
#include "engine/product/state/SynthParams.h"

#include "audio/dsp/FloatTolerance.h"
#include "engine/product/state/Params.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
SynthParams::SynthParams()
    : unison("Unison", "Unison", 1, 2, 1),
      unisonAmount("UnisonAmount", "Unison Amount", Params::floatRange(0.0f, 1.0f), 0.5f),
      synthEnable("SynthEnable", "Synth Enable", true),
      master("Master", "Master", -100.0f, 3.0f, 0.0f, 0.0f)
{
    master.inPresets = false;

    add(unison);
    add(unisonAmount);
    add(synthEnable);
    add(master);
    addList(synth, "Synth");
}

namespace
{
template <typename Parameter>
void setPlain(Parameter& parameter, float plainValue) noexcept
{
    // The target's own range does the conversion to 0..1. The cast to the base class is needed
    // because JUCE makes setValue private in its typed parameters.
    static_cast<juce::AudioProcessorParameter&>(parameter).setValue(parameter.convertTo0to1(plainValue));
}
} // namespace

void SynthParams::handUnisonToOscillators() noexcept
{
    const auto voices = unison.parameter->get();
    const auto amount = unisonAmount.parameter->get();
    for (int i = 0; i < WavetableSynth::OscillatorParams::numOscillators; ++i)
    {
        auto& copy = *synth.oscillators[i].unison;
        if (copy.unison.parameter->get() != voices)
            setPlain(*copy.unison.parameter, (float) voices);
        // Floats are compared with a tolerance because the trip through 0..1 can round them; an
        // exact test could rewrite the same amount on every call.
        if (! isWithinTolerance(copy.unisonDepth.parameter->get(), amount))
            setPlain(*copy.unisonDepth.parameter, amount);
        if (! isWithinTolerance(copy.unisonSpread.parameter->get(), amount))
            setPlain(*copy.unisonSpread.parameter, amount);
    }
}
} // namespace Kesh::Audio::Plugins::VelorinArp
