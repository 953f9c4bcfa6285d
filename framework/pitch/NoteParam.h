#pragma once

#include "framework/core/Atomic.h"
#include "framework/parameters/IntLike.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace Kesh::Pitch
{
class Manager;

// A MIDI note number (-1 for none, else 0..127) shown the way the pitch preferences ask: "--" for
// none, a note name with its octave ("Db4", or "C#4" with sharps; middle C in octave 4 or 3) or the
// decimal number. The target is an atomic the audio thread may read while the editor writes it.
// Texts consult Manager::getInstance each time, so they follow the settings; message thread.
class NoteParam : public Parameters::IntRef<CopyableAtomic<int>>
{
public:
    explicit NoteParam(CopyableAtomic<int>& note);

    juce::String getCurrentText() const override;
    juce::String getTextForIndex(int index) const override;
    std::vector<std::string> getChoiceTexts() const override;
    // A decimal number or a note name (letter, optional flat or sharp sign, octave) counted with the
    // same middle-C octave, clamped to 0..127; "--" sets none. Any other text changes nothing.
    void setFromText(const juce::String& text) override;

    // The text of a note number under the given settings.
    static juce::String textFor(int note, const Manager& settings);
    // The note a text names under the given settings (-1 for "--"); nothing for other texts.
    static std::optional<int> noteFromText(const juce::String& text, const Manager& settings);
};
} // namespace Kesh::Pitch
