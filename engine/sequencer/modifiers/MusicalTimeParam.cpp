/*
 * Writes edits straight into an integer owned elsewhere and calls the handler only after the
 * store, so the handler already reads the new value.
 */
#include "engine/sequencer/modifiers/MusicalTimeParam.h"

namespace Kesh::Sequencer::Modifiers
{
void MusicalTimeParam::setInt(int value)
{
    if (value == *target)
        return;
    *target = value;
    onChange();
}

float DenumParam::getValue() const
{
    switch (*target)
    {
        case 2: return 1.0f;
        case 4: return 2.0f / 3.0f;
        case 8: return 1.0f / 3.0f;
        default: return 0.0f;
    }
}

void DenumParam::setValueNotifyingHost(float normalised)
{
    static constexpr int denominators[] { 16, 8, 4, 2 };
    // The cast truncates, so 0.75 gives 2.25 and index 2, which is 4; index 3 needs a full 1.0.
    const auto position = static_cast<int>(juce::jlimit(0.0f, 1.0f, normalised) * 3.0f);
    const auto d = denominators[juce::jlimit(0, 3, position)];
    if (d == *target)
        return;
    *target = d;
    onChange();
}
} // namespace Kesh::Sequencer::Modifiers
