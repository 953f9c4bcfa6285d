/*
 * Derives the parameter interface from getInt, setInt and getRange. Writes of plain or normalised
 * values become an integer and pass through setIndex to setInt, so a kind that overrides setIndex
 * sees them all.
 */
#include "framework/parameters/IntLike.h"

namespace Kesh::Parameters
{
namespace
{
int intFromNormalised(const juce::NormalisableRange<float>& range, float value)
{
    // The cast truncates instead of rounding: in 0..16, 0.3 gives 4.8 and so 4. Clamping first
    // keeps the input within the proportion the range accepts.
    return (int) range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, value));
}
} // namespace

float IntLike::getValue() const
{
    return getRange().convertTo0to1((float) getInt());
}

void IntLike::setPlainValue(float value)
{
    setIndex((int) value);
}

juce::String IntLike::getText(float value) const
{
    return getTextForIndex(intFromNormalised(getRange(), value));
}

juce::String IntLike::getCurrentText() const
{
    // Gives the bare number, which reflection stores and setFromText can read back, even if a kind
    // overrides getTextForIndex.
    return juce::String(getInt());
}

juce::String IntLike::getTextForIndex(int index) const
{
    return juce::String(index);
}

void IntLike::setIndex(int index)
{
    setInt(index);
}

void IntLike::setValueNotifyingHost(float value)
{
    setIndex(intFromNormalised(getRange(), value));
}

float IntLike::getPlainValue() const
{
    return (float) getInt();
}

bool IntLike::isDiscrete() const
{
    return true;
}

int IntLike::getNumSteps() const
{
    const auto range = getRange();
    return (int) (std::max(range.end, range.start) - range.start);
}

std::vector<std::string> IntLike::getChoiceTexts() const
{
    const auto range = getRange();
    const auto first = (int) range.start;
    const auto last = (int) std::max(range.end, range.start);
    std::vector<std::string> texts;
    for (int i = first; i < last; ++i)
        texts.push_back(std::to_string(i));
    return texts;
}

juce::NormalisableRange<float> IntLike::getRange() const
{
    return { 0.0f, 16.0f, 1.0f, 1.0f };
}

int IntRefDetail::wrapIntoRange(int value, juce::Range<float> range)
{
    const auto lower = (int) range.getStart();
    const auto upper = std::max(lower, (int) std::max(range.getStart(), range.getEnd()));
    // This is not a modulo: for 0..3, both 4 and 9 give 0, and both -1 and -5 give 3.
    if (value > upper)
        value = lower;
    if (value < lower)
        value = upper;
    return value;
}
} // namespace Kesh::Parameters
