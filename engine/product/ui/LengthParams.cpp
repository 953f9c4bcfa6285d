/*
 * Lets the editor change the first bar's numerator and denominator as parameters and refreshes the
 * model after an edit. The numerator leans on its integer base class, while the denominator maps
 * bar values to indices in a table and sends its edits through one store step. Both make sure a
 * first bar exists when they are built.
 */
#include "engine/product/ui/LengthParams.h"

#include "engine/product/ui/UpdateContainer.h"

#include <algorithm>

namespace Kesh::Audio::Plugins::VelorinArp
{
namespace
{
Sequencer::Modifiers::Bar& firstBar(Sequencer::Modifiers::MusicalTime& time)
{
    if (time.bars.empty())
        time.bars.emplace_back();
    return time.bars.front();
}
} // namespace

NumParam::NumParam(Sequencer::Modifiers::MusicalTime& time, Ref<juce::Component> componentToUse)
    : IntRef<int>(firstBar(time).num, { 1.0f, 128.0f }), component(componentToUse)
{
}

void NumParam::setPlainValue(float value)
{
    // setIndex ends in setInt, which runs the update.
    setIndex(static_cast<int>(value));
}

void NumParam::setInt(int value)
{
    // The value must be stored before the update runs, as the update refreshes the model from it.
    IntRef<int>::setInt(value);
    GUI::UpdateContainer::updateNearest(component);
}

float NumParam::getDefaultValue() const
{
    return getRange().convertTo0to1(4.0f);
}

DenumParam::DenumParam(Sequencer::Modifiers::MusicalTime& timeToUse, Ref<juce::Component> componentToUse)
    : time(&timeToUse), component(componentToUse)
{
    // The getters read bars.front() without a check, so the bar has to exist from here on.
    firstBar(timeToUse);
}

juce::String DenumParam::getCurrentText() const
{
    return juce::String(time->bars.front().denum);
}

juce::String DenumParam::getTextForIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(choices.size()))
        return {};
    return juce::String(choices[static_cast<size_t>(index)]);
}

void DenumParam::setFromText(const juce::String& text)
{
    for (const auto choice : choices)
        if (text == juce::String(choice))
        {
            store(choice);
            return;
        }
}

juce::NormalisableRange<float> DenumParam::getRange() const
{
    return { 0.0f, 7.0f, 0.0f, 1.0f };
}

int DenumParam::getInt() const
{
    const auto denominator = time->bars.front().denum;
    const auto found = std::find(choices.begin(), choices.end(), denominator);
    // A bar value of 8 gives index 2; a 3 isn't in the table and gives 1, the index of 4.
    return found == choices.end() ? 1 : static_cast<int>(found - choices.begin());
}

void DenumParam::setInt(int index)
{
    const auto valid = index >= 0 && index < static_cast<int>(choices.size());
    store(valid ? choices[static_cast<size_t>(index)] : 4);
}

float DenumParam::getDefaultValue() const
{
    // Index 1 is the choice 4; on the linear range 0 to 7 that is 1/7, about 0.143.
    return getRange().convertTo0to1(1.0f);
}

void DenumParam::store(int denominator)
{
    auto& bar = firstBar(*time);
    if (bar.denum == denominator)
        return;
    bar.denum = denominator;
    time->barsEdited.call();
    time->changed.call();
    GUI::UpdateContainer::updateNearest(component);
}
} // namespace Kesh::Audio::Plugins::VelorinArp
