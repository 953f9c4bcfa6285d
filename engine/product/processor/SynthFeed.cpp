#include "engine/product/processor/SynthFeed.h"

#include "audio/dsp/FloatTolerance.h"
#include "engine/midi/MidiUtilities.h"
#include "engine/product/state/LevelMeterSource.h"
#include "engine/product/state/SynthParams.h"

#include <cmath>

namespace Kesh::Audio::Plugins::VelorinArp
{
namespace
{
// Sets a parameter from the audio thread without JUCE's listener notification, which takes the
// parameter's listener lock; the editor's polling listeners see the change on their next tick.
template <typename Parameter>
void setPlain (Parameter& parameter, float plainValue) noexcept
{
    static_cast<juce::AudioProcessorParameter&> (parameter).setValue (parameter.convertTo0to1 (plainValue));
}
} // namespace

SynthFeed::SynthFeed (int numVoices) : synthMidi (Midi::makeBuffer()), synth (numVoices)
{
}

void SynthFeed::prepare (int numChannels, int maxBlockSize, double sampleRate)
{
    synth.prepare (numChannels, maxBlockSize, sampleRate);
    master.prepare (sampleRate);
    delay.reset();
    delay.prepare ({ sampleRate, (juce::uint32) juce::jmax (0, maxBlockSize), (juce::uint32) juce::jmax (0, numChannels) });
}

void SynthFeed::applySoundSettings (const SynthParams& params, float tune) noexcept
{
    auto& synthParams = params.synth;

    // The sound panel has one unison control for all four oscillators.
    const auto unison = params.unison.parameter->get();
    const auto amount = params.unisonAmount.parameter->get();
    for (int i = 0; i < WavetableSynth::OscillatorParams::numOscillators; ++i)
    {
        auto& oscillatorUnison = *synthParams.oscillators[i].unison;
        if (oscillatorUnison.unison.parameter->get() != unison)
            setPlain (*oscillatorUnison.unison.parameter, (float) unison);
        if (! isWithinTolerance (oscillatorUnison.unisonDepth.parameter->get(), amount))
            setPlain (*oscillatorUnison.unisonDepth.parameter, amount);
        if (! isWithinTolerance (oscillatorUnison.unisonSpread.parameter->get(), amount))
            setPlain (*oscillatorUnison.unisonSpread.parameter, amount);
    }

    voiceSettings.filter = &synthParams.filter;
    voiceSettings.oscillators = &synthParams.oscillators;
    voiceSettings.sub = &synthParams.sub;
    voiceSettings.tune = tune;

    const auto& adsr = synthParams.adsr;
    const auto attack = adsr.attack.parameter->get();
    const auto decay = adsr.decay.parameter->get();
    const auto sustain = adsr.sustain.parameter->get();
    const auto release = adsr.release.parameter->get();

    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        auto& voice = synth.getVoice (i);
        voice.envelope.setParameters (attack, 0.0f, decay, sustain, release, false);
        voice.envelope.recalculateRates();
        voice.setSettings (&voiceSettings);
    }
}

void SynthFeed::process (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi, const BlockSettings& settings)
{
    if (audio.getNumChannels() != 2)
        return;

    const auto n = audio.getNumSamples();
    const auto& params = settings.params;
    synthMidi.clear();

    if (params.synthEnable.parameter->get() && ! settings.bypassed)
    {
        for (const auto metadata : midi)
            if (metadata.samplePosition < n)
                synthMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
        synthTracker.process (synthMidi, true, false);
    }
    else
    {
        // Ends exactly the notes this feed started, once; the voices then ring out.
        synthTracker.process (synthMidi, false, false);
        if (synth.getNumActiveVoices() == 0)
        {
            settings.level.level.store (0.0f);
            return;
        }
    }

    applySoundSettings (params, settings.tune);

    synth.render (audio, synthMidi);

    delay.process (audio, params.synth.delay.getSettings(), settings.tempo);

    master.process (audio, params.master.parameter->get());

    if (settings.level.displays.load() > 0)
    {
        float level = 0.0f;
        if (! audio.hasBeenCleared())
            for (int c = 0; c < audio.getNumChannels(); ++c)
                level = juce::jmax (level, audio.getRMSLevel (c, 0, n));
        settings.level.level.store (level);
    }
}
} // namespace Kesh::Audio::Plugins::VelorinArp
