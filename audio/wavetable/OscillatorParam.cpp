/*
 * Derives the parameter's choice texts from wavetable entry names, keeping each text at its
 * entry's position.
 */
#include "audio/wavetable/OscillatorParam.h"

namespace Kesh::Audio::WavetableSynth
{
juce::String OscillatorParam::choiceTextFor(const juce::String& entryName)
{
    const auto separator = entryName.indexOf(" - ");
    if (separator < 0)
        return {};

    const auto rest = entryName.substring(separator + 3);
    // The first dot counts, not the last: "Basics - Saw 1.5.wav" gives "Saw 1".
    const auto dot = rest.indexOfChar('.');
    return dot < 0 ? rest : rest.substring(0, dot);
}

juce::StringArray OscillatorParam::choicesFor(const juce::StringArray& entryNames)
{
    juce::StringArray choices;
    for (const auto& name : entryNames)
        choices.add(choiceTextFor(name));

    // Padding goes at the end, so the real entries keep their indices.
    while (choices.size() < 2)
        choices.add({});

    return choices;
}
} // namespace Kesh::Audio::WavetableSynth
