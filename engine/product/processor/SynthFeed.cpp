/*
 * Turns one block of MIDI into sound in a stereo buffer: voices first, then delay, master gain and
 * a level reading, each working on the result of the step before. prepare has to run before the
 * first process. process filters the events into synthMidi, passes them through the note tracker
 * and refreshes the settings record that the voices share, so rendering sees the current
 * parameters.
 */
#include "engine/product/processor/SynthFeed.h"

#include "engine/midi/MidiUtilities.h"
#include "engine/product/state/LevelMeterSource.h"
#include "engine/product/state/SynthParams.h"

#include <cmath>

namespace Kesh::Audio::Plugins::VelorinArp
{
SynthFeed::SynthFeed (int numVoices) : synthMidi (Midi::makeBuffer()), synth (numVoices)
{
}

void SynthFeed::prepare (int numChannels, int maxBlockSize, double sampleRate)
{
    synth.prepare (numChannels, maxBlockSize, sampleRate);
    master.prepare (sampleRate);
    delay.reset();
    // The unsigned cast would turn a negative count into a huge one, -1 into 4294967295, so jmax
    // raises it to 0 first.
    delay.prepare ({ sampleRate, (juce::uint32) juce::jmax (0, maxBlockSize), (juce::uint32) juce::jmax (0, numChannels) });
}

void SynthFeed::applySoundSettings (SynthParams& params, float tune) noexcept
{
    auto& synthParams = params.synth;

    // The editor's polling listeners see the oscillators' new values on their next tick.
    params.handUnisonToOscillators();

    // The record takes addresses into params, not values, so params has to stay alive while the
    // voices use it.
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
    auto& params = settings.params;
    synthMidi.clear();

    if (params.synthEnable.parameter->get() && ! settings.bypassed)
    {
        // Positions count from zero: with n = 64 an event at 63 is copied and one at 64 is
        // dropped, not held for the next block.
        for (const auto metadata : midi)
            if (metadata.samplePosition < n)
                synthMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
        synthTracker.process (synthMidi, true, false);
    }
    else
    {
        // Ends exactly the notes this feed started, once; the voices then ring out.
        synthTracker.process (synthMidi, false, false);
        // With no voice sounding the block ends here: audio stays as it came and the delay is not
        // run. Otherwise the note-offs just gathered go on to render.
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
        // The level is the larger RMS of the two channels, so 0.2 and 0.5 store 0.5.
        float level = 0.0f;
        if (! audio.hasBeenCleared())
            for (int c = 0; c < audio.getNumChannels(); ++c)
                level = juce::jmax (level, audio.getRMSLevel (c, 0, n));
        settings.level.level.store (level);
    }
}
} // namespace Kesh::Audio::Plugins::VelorinArp
