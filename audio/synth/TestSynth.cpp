/*
 * Follows pitch-bend range messages in the block's MIDI, then renders the voices and spreads the
 * first channel over the others. The scan runs before rendering, so the last range in a block
 * governs the whole block, including notes that precede it.
 */
#include "audio/synth/TestSynth.h"

namespace Kesh::Audio
{
namespace
{
// The instrument accepts bend ranges up to 96 semitones; a data entry of 97 to 127 would be
// undefined there, so it is limited.
constexpr int maximumBendRange = 96;
} // namespace

TestSynth::TestSynth(int numVoices, bool square) : MPESynth(numVoices, square)
{
    // The base constructor has set 2 semitones; this range holds until a data entry replaces it.
    setLegacyModePitchbendRange(12);
}

void TestSynth::render(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
{
    bool stored = false;

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (! message.isController())
            continue;

        const auto value = message.getControllerValue();

        switch (message.getControllerNumber())
        {
            // A parameter number of 127 deselects, so later data entries are ignored. The armed
            // state outlives the block, since selection and data may arrive in different ones.
            case 100: rangeArmed = value < 127; break;
            case 101: fineArmed = value < 127; break;
            case 6:
                if (rangeArmed)
                {
                    storedRange = value;
                    stored = true;
                }
                break;
            case 38:
                if (fineArmed)
                {
                    storedFine = value;
                    stored = true;
                }
                break;
            default: break;
        }
    }

    if (stored)
        setLegacyModePitchbendRange(juce::jlimit(0, maximumBendRange, storedRange));

    MPESynth::render(buffer, midi);

    // Overwrites whatever the voices mixed into the other channels; a mono buffer skips the loop.
    for (int c = 1; c < buffer.getNumChannels(); ++c)
        buffer.copyFrom(c, 0, buffer, 0, 0, buffer.getNumSamples());
}
} // namespace Kesh::Audio
