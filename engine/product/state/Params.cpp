/*
 * Sets up the arpeggiator's parameters with their ids, ranges and defaults, the float ones through
 * a shared range helper.
 */
#include "engine/product/state/Params.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
juce::NormalisableRange<float> Params::floatRange(float minimum, float maximum)
{
    return { minimum, maximum, 0.01f };
}

// The order of the "Quantize" texts has to match quantizeBeats, which is looked up by the same
// index: the default index 2 is "1/4" and gives 1 beat.
Params::Params()
    : quantize("Quantize", "Quantize", juce::StringArray { "4/4", "2/4", "1/4", "1/8", "1/16", "1/32" }, 2),
      retrigger("Retrigger", "Retrigger", false),
      transpose("Transpose", "Transpose", -12, 12, 0),
      octave("Octave", "Octave", -3, 3, 0),
      key("Key", "Key", juce::StringArray { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" }, 0),
      arpActive("ArpActive", "ArpActive", juce::StringArray { "Off", "On" }, 1),
      tempoSync("TempoSync", "Tempo Sync", true),
      bpm("BPM", "BPM", floatRange(1.0f, 999.0f), 120.0f),
      tune("Tune", "Tune", floatRange(430.0f, 450.0f), 440.0f)
{
}
} // namespace Kesh::Audio::Plugins::VelorinArp
