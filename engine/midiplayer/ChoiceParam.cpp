/*
 * Presents the built-in MIDI files as a numbered choice over the player's state. No index is
 * stored: reading looks up the name of the state's resource in the list, and setting writes a new
 * resource back, so a file chosen elsewhere shows up here too. The menu entries go through the
 * same getter and setter.
 */
#include "engine/midiplayer/ChoiceParam.h"

#include "framework/binaries/Registry.h"

#include <algorithm>
#include <map>
#include <memory>

namespace Kesh::Sequencer::MidiPlayer
{
ChoiceParam::ChoiceParam(State& stateToUse) : state(stateToUse)
{
    for (const auto& entry : Binaries::getNamespace(Binaries::Namespaces::midiFiles))
        names.push_back(entry.first);
}

ChoiceParam::ChoiceParam(State& stateToUse, std::vector<juce::String> namesToUse)
    : state(stateToUse), names(std::move(namesToUse))
{
}

Parameters::Connector ChoiceParam::createConnector(State& state)
{
    return Parameters::Connector(std::make_shared<ChoiceParam>(state));
}

juce::String ChoiceParam::getCurrentText() const
{
    return Resources::getDisplayText(state.resource);
}

MenuItems::Item ChoiceParam::getMenuChoices()
{
    std::map<juce::String, MenuItems::Item> groups;

    for (int i = 0; i < (int) names.size(); ++i)
    {
        const auto& name = names[(size_t) i];
        // The name is cut at its first dot, then split at the first " - ": "Pop - Slow.mid"
        // becomes item "Slow" in group "Pop". A name without the separator lands in a group named
        // after itself, as an unnamed item.
        const auto base = name.containsChar('.') ? name.upToFirstOccurrenceOf(".", false, false) : name;
        const auto hasGroup = base.contains(" - ");
        const auto group = hasGroup ? base.upToFirstOccurrenceOf(" - ", false, false) : base;

        MenuItems::Item item;
        item.name = hasGroup ? base.fromFirstOccurrenceOf(" - ", false, false) : juce::String();
        // Both callbacks capture this, so the menu must not be used after the parameter is gone.
        item.isSelected = [this, i] { return getInt() == i; };
        item.func = [this, i] { setInt(i); };

        auto found = groups.find(group);
        if (found == groups.end())
            found = groups.emplace(group, MenuItems::Item(group)).first;
        found->second.subItems.push_back(std::move(item));
    }

    MenuItems::Item menu { juce::String() };
    for (auto& group : groups)
        menu.subItems.push_back(std::move(group.second));
    return menu;
}

juce::NormalisableRange<float> ChoiceParam::getRange() const
{
    // A list of one (or none) still needs an end above its start, or the normalised value
    // divides by zero.
    const auto last = std::max(1, (int) names.size() - 1);
    return { 0.0f, (float) last, 0.0f, 1.0f };
}

int ChoiceParam::getInt() const
{
    if (state.resource.type != Resources::Binary)
        return 0;
    const auto found = std::find(names.begin(), names.end(), state.resource.name);
    // A name missing from the list also reads as 0, the same as the first file.
    return found != names.end() ? (int) std::distance(names.begin(), found) : 0;
}

void ChoiceParam::setInt(int index)
{
    // An empty list has no index to wrap into, and the lookup below would read past its end.
    if (names.empty())
        return;

    index = Parameters::IntRefDetail::wrapIntoRange(index, { 0.0f, (float) names.size() - 1.0f });

    Resources::Resource chosen;
    chosen.name = names[(size_t) index];
    chosen.nameSpace = Binaries::Namespaces::midiFiles;
    chosen.type = Resources::Binary;
    state.setResource(std::move(chosen));
}
} // namespace Kesh::Sequencer::MidiPlayer
