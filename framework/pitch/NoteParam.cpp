/*
 * Converts between note numbers and the texts a user sees or types, under the current pitch
 * settings. The static pair textFor and noteFromText does the work on settings passed in; the
 * overrides fetch the shared manager and delegate to them. Parsing works in 64 bits and clamps
 * last.
 */
#include "framework/pitch/NoteParam.h"

#include "framework/pitch/Manager.h"

namespace Kesh::Pitch
{
namespace
{
constexpr int noNote = -1;

int clampNote(juce::int64 note)
{
    // Clamping before the cast keeps a huge octave from wrapping into a valid note.
    return static_cast<int>(juce::jlimit<juce::int64>(0, 127, note));
}

// The leading optionally signed decimal integer at `pos`; advances past it.
std::optional<juce::int64> readInteger(const juce::String& text, int& pos)
{
    auto end = pos;
    if (end < text.length() && (text[end] == '-' || text[end] == '+'))
        ++end;
    const auto digitsStart = end;
    while (end < text.length() && juce::CharacterFunctions::isDigit(text[end]))
        ++end;
    // Nine digits at most keep the value, and later the octave times 12, well inside 64 bits. On
    // refusal `pos` has not moved.
    if (end == digitsStart || end - digitsStart > 9)
        return std::nullopt;
    const auto value = text.substring(pos, end).getLargeIntValue();
    pos = end;
    return value;
}
} // namespace

NoteParam::NoteParam(CopyableAtomic<int>& note) : IntRef(note, { -1.0f, 127.0f }) {}

juce::String NoteParam::textFor(int note, const Manager& settings)
{
    if (note < 0)
        return "--";
    if (! settings.showNoteNames)
        return juce::String(note);
    return settings.getNoteName(note);
}

std::optional<int> NoteParam::noteFromText(const juce::String& original, const Manager& settings)
{
    const auto text = original.trim();
    // Has to come before the sign test below, which would take "--" for a number without digits
    // and refuse it.
    if (text == "--")
        return noNote;
    if (text.isEmpty())
        return std::nullopt;

    int pos = 0;
    const auto first = text[0];
    if (juce::CharacterFunctions::isDigit(first) || first == '-' || first == '+')
    {
        if (auto number = readInteger(text, pos))
            return clampNote(*number);
        return std::nullopt;
    }

    static constexpr int semitones[] = { 9, 11, 0, 2, 4, 5, 7 }; // A B C D E F G
    const auto letter = juce::CharacterFunctions::toUpperCase(first);
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    juce::int64 note = semitones[letter - 'A'];
    pos = 1;

    if (pos < text.length())
    {
        const auto sign = text[pos];
        if (sign == '#' || sign == 0x266f) // '#' or the sharp sign
        {
            ++note;
            ++pos;
        }
        else if (sign == 'b' || sign == 0x266d) // 'b' or the flat sign
        {
            // May go below the octave's first note: "Cb4" is -1 here and ends as 59 when middle C
            // is in octave 4.
            --note;
            ++pos;
        }
    }

    // "Db4" stands at 2 - 1 = 1 here; the octave adds (4 - 4 + 5) * 12 = 60 for note 61, or 72 for
    // note 73 when middle C is in octave 3.
    const auto octave = readInteger(text, pos);
    if (! octave || pos != text.length())
        return std::nullopt;
    // Middle C (60) is in octave 4, or 3: octave o begins at note (o - middle + 5) * 12.
    note += (*octave - settings.getMiddleCOctave() + 5) * 12;
    return clampNote(note);
}

juce::String NoteParam::getCurrentText() const
{
    return textFor(getInt(), Manager::getInstance());
}

juce::String NoteParam::getTextForIndex(int index) const
{
    return textFor(index, Manager::getInstance());
}

std::vector<std::string> NoteParam::getChoiceTexts() const
{
    auto texts = IntRef::getChoiceTexts();
    const auto& settings = Manager::getInstance();
    // The range starts at -1, so text 0 is "--" and text 61 belongs to note 60.
    const auto first = static_cast<int>(range.getStart());
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = textFor(first + static_cast<int>(i), settings).toStdString();
    return texts;
}

void NoteParam::setFromText(const juce::String& text)
{
    // Tests for a parsed result, not for its value, so the -1 of "--" is still stored.
    if (auto note = noteFromText(text, Manager::getInstance()))
        setInt(*note);
}
} // namespace Kesh::Pitch
