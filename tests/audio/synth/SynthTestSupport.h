#pragma once

#include "audio/synth/MPESynth.h"
#include "audio/synth/MPEVoiceWithADSR.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <vector>

namespace Kesh::Audio::Testing
{
// A voice whose raw signal is 1.0 on every channel, so what the synthesiser renders is the
// envelope itself. It counts its render calls.
class ConstantVoice : public MPEVoiceWithADSR
{
public:
    void renderVoice(juce::AudioBuffer<float>& view) override
    {
        ++renderCalls;
        for (int c = 0; c < view.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill(view.getWritePointer(c), 1.0f, view.getNumSamples());
    }

    int renderCalls = 0;
};

using ConstantSynth = MPESynth<ConstantVoice>;

// Envelope settings as the product gives them before every block.
struct Envelope
{
    float attack = 0.01f;
    float hold = 0.0f;
    float decay = 1.0f;
    float sustain = 1.0f;
    float release = 0.1f;
    bool holdOnly = false;
};

template <typename Synth>
void applyEnvelope(Synth& synth, const Envelope& e)
{
    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        auto& envelope = synth.getVoice(i).envelope;
        envelope.setParameters(e.attack, e.hold, e.decay, e.sustain, e.release, e.holdOnly);
        envelope.recalculateRates();
    }
}

struct TimedMessage
{
    int sample;
    juce::MidiMessage message;
};

// Renders numSamples of channel 0 in blocks, with the messages at their absolute sample positions;
// beforeBlock runs before every block (the owner's per-block settings).
template <typename Synth>
std::vector<float> renderChannel0(Synth& synth,
                                  const std::vector<TimedMessage>& messages,
                                  int numSamples,
                                  int blockSize,
                                  const std::function<void()>& beforeBlock = {})
{
    std::vector<float> out;
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto length = std::min(blockSize, numSamples - start);
        buffer.setSize(2, length, false, false, true);
        midi.clear();

        for (const auto& m : messages)
            if (m.sample >= start && m.sample < start + length)
                midi.addEvent(m.message, m.sample - start);

        if (beforeBlock)
            beforeBlock();

        synth.render(buffer, midi);
        out.insert(out.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + length);
    }

    return out;
}

inline juce::MidiMessage noteOn(int note, int channel = 1, juce::uint8 velocity = 100)
{
    return juce::MidiMessage::noteOn(channel, note, velocity);
}

inline juce::MidiMessage noteOff(int note, int channel = 1)
{
    return juce::MidiMessage::noteOff(channel, note, (juce::uint8) 0);
}
} // namespace Kesh::Audio::Testing
