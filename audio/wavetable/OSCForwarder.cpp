/*
 * Builds a two-level wavetable menu from flat names such as "Basics - Sine.wav". A name's position
 * is the parameter's index throughout, so the vector keeps its order and only the menu regroups
 * the names.
 */
#include "audio/wavetable/OSCForwarder.h"

#include "audio/wavetable/SampleList.h"
#include "framework/parameters/HostParameterMenus.h"

#include <algorithm>
#include <utility>

namespace Kesh::Audio::WavetableSynth
{
namespace
{
std::vector<juce::String> listedNames()
{
    std::vector<juce::String> result;
    for (const auto& entry : SampleList::getInstance())
        result.push_back(entry.name);
    return result;
}
} // namespace

OSCForwarder::OSCForwarder(juce::AudioParameterChoice& typeParameter) : OSCForwarder(typeParameter, listedNames())
{
}

OSCForwarder::OSCForwarder(juce::AudioParameterChoice& typeParameter, std::vector<juce::String> namesToUse)
    : AudioChoiceForwarder(typeParameter), names(std::move(namesToUse))
{
}

MenuItems::Item OSCForwarder::getMenuChoices()
{
    MenuItems::Item result { juce::String() };
    std::vector<MenuItems::Item> groups;

    for (int i = 0; i < (int) names.size(); ++i)
    {
        // The item is made with index i and the full name before any grouping, so placing it in a
        // sub-menu does not change which choice it stands for.
        auto item = Parameters::createMenuChoiceFor(*choiceParameter, i, names[(size_t) i]);

        auto text = item.name;
        // The cut is at the first ".wav" and comes before the split: "Basics - Sine.wav" ends up
        // in group "Basics" with the text "Sine".
        if (const auto extension = text.indexOfIgnoreCase(".wav"); extension >= 0)
            text = text.substring(0, extension);

        juce::String group = ungroupedName;
        if (const auto separator = text.indexOf(" - "); separator >= 0)
        {
            group = text.substring(0, separator);
            text = text.substring(separator + 3);
        }
        item.name = text;

        auto found = std::find_if(groups.begin(), groups.end(), [&group](const auto& g) { return g.name == group; });
        // insert returns an iterator to the new group, so found is usable even when the vector has
        // reallocated.
        if (found == groups.end())
            found = groups.insert(groups.end(), MenuItems::Item { group });
        found->subItems.push_back(std::move(item));
    }

    for (auto& group : groups)
        result.subItems.push_back(std::move(group));
    return result;
}

juce::String OSCForwarder::getChoiceText(int index) const
{
    return juce::isPositiveAndBelow(index, (int) names.size()) ? names[(size_t) index] : juce::String();
}
} // namespace Kesh::Audio::WavetableSynth
