#pragma once

#include "audio/synth/MPESynth.h"
#include "audio/synth/TestSynthVoice.h"

namespace Kesh::Audio
{
// A test tone generator with a 12-semitone bend that follows the pitch-bend range set by RPN 0
// (controllers 101/100, then 6/38). Its output is mono, copied to every channel. Threads as for
// MPESynth.
class TestSynth : public MPESynth<TestSynthVoice, DefaultVoiceStealer>
{
public:
    explicit TestSynth(int numVoices = 16, bool square = true);

    // Audio thread.
    void render(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) override;

private:
    bool rangeArmed = false;
    bool fineArmed = false;
    int storedRange = 2;
    int storedFine = 0;
};
} // namespace Kesh::Audio
