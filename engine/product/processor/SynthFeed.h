#pragma once

#include "audio/dsp/DelayStage.h"
#include "audio/dsp/GainRamp.h"
#include "audio/wavetable/Synth.h"
#include "audio/wavetable/VoiceSettings.h"
#include "engine/midi/NoteOnTracker.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Kesh::Audio
{
struct LevelMeterSource;
}

namespace Kesh::Audio::Plugins::VelorinArp
{
class SynthParams;

// The standalone program's sound: plays the processor's finished MIDI output through the
// wavetable synthesiser and the analog-style delay, applies the master volume and measures the
// level for the editor's meters. The plug-in edition never prepares or runs it.
//
// Construction and prepare on the message thread (audio stopped); process on the audio thread,
// where it neither locks nor allocates itself (JUCE's MPE instrument inside the synthesiser
// allocates when it starts and ends notes).
class SynthFeed
{
public:
    explicit SynthFeed (int numVoices);

    void prepare (int numChannels, int maxBlockSize, double sampleRate);

    // What one block needs besides the audio and the MIDI.
    struct BlockSettings
    {
        SynthParams& params; // the block hands the sound's unison to the oscillators
        float tune;       // Hz, for MIDI note 69
        bool bypassed;    // the shell's latched bypass
        double tempo;     // BPM, for the synced delay
        LevelMeterSource& level;
    };

    // Audio thread, last step of the block: renders the n samples of `audio` (exactly two channels;
    // anything else is left alone) from the events of `midi` below n. While the synthesiser is off
    // or bypassed it sends note-offs for what it passed on and renders until the voices are silent.
    void process (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi, const BlockSettings& settings);

    WavetableSynth::Synth& getSynth() noexcept { return synth; }
    const WavetableSynth::VoiceSettings& getVoiceSettings() const noexcept { return voiceSettings; }
    const AnalogDelay::DelayStage& getDelay() const noexcept { return delay; }

private:
    void applySoundSettings (SynthParams& params, float tune) noexcept;

    juce::MidiBuffer synthMidi;
    Midi::NoteOnTracker synthTracker;
    WavetableSynth::Synth synth;
    WavetableSynth::VoiceSettings voiceSettings;
    AnalogDelay::DelayStage delay;
    GainRamp master { 0.1 };
};
} // namespace Kesh::Audio::Plugins::VelorinArp
