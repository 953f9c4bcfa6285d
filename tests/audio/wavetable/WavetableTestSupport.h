#pragma once

#include "audio/wavetable/Params.h"
#include "audio/wavetable/SampleList.h"
#include "audio/wavetable/Synth.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <vector>

namespace Kesh::Audio::WavetableSynth::Testing
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

inline void setPlain(juce::RangedAudioParameter& parameter, float plain)
{
    parameter.setValueNotifyingHost(parameter.convertTo0to1(plain));
}

inline int positionOf(const juce::String& name)
{
    return SampleList::getInstance().getNames().indexOf(name);
}

// A synthesiser on its own parameter tree, as the product drives it: the settings record and the
// envelope are handed to every voice before each block. The tree starts with every sound source
// silent except what a test switches on: the sub-oscillator off, the filter off.
struct SynthRig
{
    explicit SynthRig(int numVoices = 4, int numChannels = 2) : synth(numVoices), channels(numChannels)
    {
        setPlain(*params.sub.subVolume.parameter, 0.0f);
        setPlain(*params.filter.enable.parameter, 0.0f);
        settings = { &params.filter, &params.oscillators, &params.sub, 440.0f };
        synth.prepare(channels, blockSize, sampleRate);
    }

    // Oscillator i plays the named table at 0 dB.
    void enableOscillator(int i, const juce::String& table = "Basics - Sine.wav")
    {
        auto& osc = params.oscillators[i];
        setPlain(*osc.enable.parameter, 1.0f);
        setPlain(*osc.type.parameter, (float) positionOf(table));
    }

    void beforeBlock()
    {
        const auto& adsr = params.adsr;
        for (int i = 0; i < synth.getNumVoices(); ++i)
        {
            auto& voice = synth.getVoice(i);
            voice.setSettings(&settings);
            voice.envelope.setParameters(adsr.attack.parameter->get(), 0.0f, adsr.decay.parameter->get(),
                                         adsr.sustain.parameter->get(), adsr.release.parameter->get(), false);
            voice.envelope.recalculateRates();
        }
    }

    // Renders numSamples with the messages at sample 0 of the first block; returns every channel.
    std::vector<std::vector<float>> render(int numSamples, const juce::MidiBuffer& firstBlockMidi)
    {
        std::vector<std::vector<float>> out((size_t) channels);
        juce::AudioBuffer<float> buffer(channels, blockSize);
        juce::MidiBuffer midi = firstBlockMidi;

        for (int start = 0; start < numSamples; start += blockSize)
        {
            const auto length = std::min(blockSize, numSamples - start);
            buffer.setSize(channels, length, false, false, true);
            beforeBlock();
            synth.render(buffer, midi);
            midi.clear();
            for (int c = 0; c < channels; ++c)
                out[(size_t) c].insert(out[(size_t) c].end(), buffer.getReadPointer(c), buffer.getReadPointer(c) + length);
        }
        return out;
    }

    std::vector<std::vector<float>> renderNote(int note, int numSamples, int velocity = 127, float bendSemitones = 0.0f)
    {
        juce::MidiBuffer midi;
        if (bendSemitones != 0.0f)
        {
            const auto wheel = juce::jlimit(0, 16383, 8192 + (int) std::lround(bendSemitones / 2.0f * 8192.0f));
            midi.addEvent(juce::MidiMessage::pitchWheel(1, wheel), 0);
        }
        midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8) velocity), 0);
        return render(numSamples, midi);
    }

    Params params;
    VoiceSettings settings;
    Synth synth;
    int channels;
};

// The frequency of a signal from the times of its upward zero crossings (linearly interpolated),
// skipping the first `skip` samples.
inline double zeroCrossingFrequency(const std::vector<float>& x, int skip = 2400)
{
    double first = -1.0, last = -1.0;
    int count = 0;
    for (size_t n = (size_t) skip + 1; n < x.size(); ++n)
    {
        if (x[n - 1] <= 0.0f && x[n] > 0.0f)
        {
            const auto t = (double) (n - 1) + (double) x[n - 1] / (double) (x[n - 1] - x[n]);
            if (first < 0.0)
                first = t;
            last = t;
            ++count;
        }
    }
    return count > 1 ? (count - 1) * sampleRate / (last - first) : 0.0;
}

inline double rms(const std::vector<float>& x, int skip = 0)
{
    double sum = 0.0;
    for (size_t n = (size_t) skip; n < x.size(); ++n)
        sum += (double) x[n] * x[n];
    return x.size() > (size_t) skip ? std::sqrt(sum / (double) (x.size() - (size_t) skip)) : 0.0;
}

inline float peak(const std::vector<float>& x, int skip = 0)
{
    float result = 0.0f;
    for (size_t n = (size_t) skip; n < x.size(); ++n)
        result = std::max(result, std::abs(x[n]));
    return result;
}

// Energy of x[n + lag] - x[n] over `span` samples from `from`, relative to the energy of x there.
inline double lagResidual(const std::vector<float>& x, int lag, int from, int span)
{
    double diff = 0.0, energy = 0.0;
    for (int n = from; n < from + span; ++n)
    {
        const double d = (double) x[(size_t) (n + lag)] - x[(size_t) n];
        diff += d * d;
        energy += (double) x[(size_t) n] * x[(size_t) n];
    }
    return energy > 0.0 ? diff / energy : 1.0;
}
} // namespace Kesh::Audio::WavetableSynth::Testing
