#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kesh::Audio::WavetableSynth
{
// An oscillator's wavetable choice: one choice per entry of the wavetable list, in list order.
class OscillatorParam : public juce::AudioParameterChoice
{
public:
    using juce::AudioParameterChoice::AudioParameterChoice;

    // The text of an entry name: what follows its first " - ", cut before the first "." of that
    // rest ("Basics - ARP.wav" gives "ARP"); a name without " - " gives an empty text.
    static juce::String choiceTextFor(const juce::String& entryName);

    // The choice texts of the entry names. A choice parameter needs at least two choices (JUCE's
    // range would divide by zero), so a list of fewer entries is padded with empty choices; an
    // oscillator set to a choice without a table plays silence.
    static juce::StringArray choicesFor(const juce::StringArray& entryNames);
};
} // namespace Kesh::Audio::WavetableSynth
