/*
 * Builds popup entries for JUCE integer and choice parameters and writes their values. Entries
 * hold a raw pointer to the parameter, so it must outlive the menu. Values are converted to JUCE's
 * normalised form and leave through setAndSend.
 */
#include "framework/parameters/HostParameterMenus.h"

namespace Kesh::Parameters
{
void setAndSend(juce::AudioProcessorParameter& parameter, float value)
{
    // Stored before sending, so a listener that reads the parameter back sees the new value.
    parameter.setValue(value);
    parameter.sendValueChangedMessageToListeners(value);
}

MenuItems::Item getMenuChoicesFor(juce::AudioParameterInt& parameter)
{
    MenuItems::Item menu { juce::String() };
    const auto range = parameter.getRange();
    auto* p = &parameter;
    // Both ends are listed: a range of 0 to 3 gives 3, 2, 1, 0.
    for (int i = std::max(range.getEnd(), range.getStart()); i >= range.getStart(); --i)
    {
        MenuItems::Item item;
        item.name = juce::String(i);
        item.undoable = true;
        item.isSelected = [p, i] { return p->get() == i; };
        item.func = [p, i] {
            if (p->get() != i)
                setAndSend(*p, p->getNormalisableRange().convertTo0to1((float) i));
        };
        menu.subItems.push_back(std::move(item));
    }
    return menu;
}

MenuItems::Item getMenuChoicesFor(juce::AudioParameterChoice& parameter)
{
    MenuItems::Item menu { juce::String() };
    for (int index = parameter.choices.size() - 1; index >= 0; --index)
        menu.subItems.push_back(createMenuChoiceFor(parameter, index, parameter.choices[index]));
    return menu;
}

MenuItems::Item createMenuChoiceFor(juce::AudioParameterChoice& parameter, int index, const juce::String& name)
{
    auto* p = &parameter;
    MenuItems::Item item;
    item.name = name;
    item.undoable = true;
    item.isSelected = [p, index] { return p->getIndex() == index; };
    item.func = [p, index] {
        // The gesture opens and closes even when the entry is already selected; only the send is
        // skipped.
        p->beginChangeGesture();
        if (p->getIndex() != index)
            setAndSend(*p, p->getNormalisableRange().convertTo0to1((float) index));
        p->endChangeGesture();
    };
    return item;
}

void setChoiceIndex(juce::AudioParameterChoice& parameter, int index)
{
    // With no choices, last is 0 rather than -1, which keeps the index at 0. With four choices, 4
    // becomes 0 and -1 becomes 3.
    const auto last = std::max(0, parameter.choices.size() - 1);
    if (index > last)
        index = 0;
    if (index < 0)
        index = last;
    setAndSend(parameter, parameter.getNormalisableRange().convertTo0to1((float) index));
}
} // namespace Kesh::Parameters
