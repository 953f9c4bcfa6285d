/*
 * Keeps parameter entries and child lists as a tree and walks it for two purposes. Registration
 * gives the processor a forwarding parameter for each entry with a holder, its id and name
 * prefixed by the path of list names. Reflection saves the values as texts, or resets the stored
 * parameters and loads them. Fill a list before registering it, since entries added later get no
 * forwarding parameter. Entries only point to their holders and lists, which must stay alive while
 * the list is in use.
 */
#include "plugin/params/ParamList.h"

#include "framework/reflection/ReflectorBase.h"
#include "plugin/params/InnerProcessor.h"

namespace Kesh::Audio
{
namespace
{
constexpr int maximumNameLength = 50;
constexpr int maximumTextLength = 500;

juce::String idOf(const juce::AudioProcessorParameter* parameter)
{
    if (auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*>(parameter))
        return hosted->getParameterID();
    return {};
}

bool isStored(const ParamHolderBase* holder, int mode)
{
    if (holder == nullptr)
        return false;
    return mode == ReflectorBase::instanceMode ? holder->inInstanceState : holder->inPresets;
}
} // namespace

// Searches by id and appends an entry without a holder if none matches. The reference points into
// the vector, so don't keep it across another call, which may reallocate.
ParamList::ParamEntry& ParamList::entryFor(const juce::String& id)
{
    for (auto& entry : params)
        if (entry.id == id)
            return entry;
    params.push_back({ id, nullptr, true });
    return params.back();
}

void ParamList::add(ParamHolderBase& holder)
{
    auto& entry = entryFor(idOf(holder.get()));
    entry.holder = &holder;
    entry.enabled = true;
}

void ParamList::addList(ParamList& other, const juce::String& name)
{
    if (name.isEmpty())
    {
        // Copied first: merging a list into itself must not walk a vector that grows.
        const auto others = other.params;
        for (const auto& otherEntry : others)
        {
            // A known id is overwritten in place and keeps its position: merging b, c into a, b
            // gives a, b, c, with b now on the other list's holder.
            auto& entry = entryFor(otherEntry.id);
            entry.holder = otherEntry.holder;
            entry.enabled = otherEntry.enabled;
        }
        return;
    }

    for (auto& entry : lists)
    {
        if (entry.name == name)
        {
            entry.list = &other;
            entry.enabled = true;
            return;
        }
    }
    lists.push_back({ name, &other, true });
}

ParamHolder<ForwardingParameter>& ParamList::addForwarding(ParamHolderBase& target, const juce::String& id)
{
    auto holder = std::make_unique<ParamHolder<ForwardingParameter>>(id, target);
    holder->parameter->setName(id.replace("-", " "));
    auto& result = *holder;
    // Growing the vector moves only the owning pointers, so the returned reference stays valid.
    // The parameter is not an entry: it is neither saved nor forwarded again unless the caller
    // also passes the holder to add().
    holders.push_back(std::move(holder));
    return result;
}

void ParamList::addToProcessor(juce::AudioProcessor* processorToUse)
{
    // Registering twice would hand the same parameters to a processor twice (and have them deleted
    // twice), so only the first registration counts.
    if (processor != nullptr)
        return;

    if (processorToUse == nullptr)
    {
        innerProcessor = createInnerProcessor();
        processorToUse = innerProcessor.get();
    }
    // Set before the steps below, because addForwardingFor() adds through this member.
    processor = processorToUse;

    // Held parameters go in before the entries. If one is also an entry, it then already has an
    // index; in the other order its forwarding parameter would adopt it and set registered, and
    // this loop would skip it.
    for (auto& holder : holders)
    {
        if (holder->registered)
            continue;
        processor->addParameter(holder->get());
        holder->registered = true;
    }

    for (const auto& entry : params)
        if (entry.holder != nullptr)
            addForwardingFor(entry, {}, nullptr);

    for (const auto& entry : lists)
        if (entry.list != nullptr)
            processor->addParameterGroup(makeGroup(entry, {}));
}

void ParamList::addForwardingFor(const ParamEntry& entry, const juce::String& prefix, juce::AudioProcessorParameterGroup* group)
{
    auto* target = entry.holder->get();
    auto forwarding = std::make_unique<ForwardingParameter>(juce::ParameterID { prefix + idOf(target), 1 }, *entry.holder);
    // The prefix "Osc-1-" turns into "Osc 1 " ahead of the target's name. The length limit applies
    // to the target's name alone, not to the joined text.
    forwarding->setName(prefix.replace("-", " ") + target->getName(maximumNameLength));
    if (group != nullptr)
        group->addChild(std::move(forwarding));
    else
        processor->addParameter(forwarding.release());
}

std::unique_ptr<juce::AudioProcessorParameterGroup> ParamList::makeGroup(const ListEntry& entry, const juce::String& prefix)
{
    // A list "Osc 1" gives the group id "Osc-1", so its parameter "Gain" becomes "Osc-1-Gain", and
    // a child list "Env" goes on with "Osc-1-Env-". The path keeps equal ids in differently named
    // lists apart.
    const auto groupId = prefix + entry.name.replace(" ", "-");
    auto group = std::make_unique<juce::AudioProcessorParameterGroup>(groupId, entry.name, "-");
    const auto childPrefix = groupId + "-";
    for (const auto& childEntry : entry.list->params)
        if (childEntry.holder != nullptr)
            addForwardingFor(childEntry, childPrefix, group.get());
    // A list must not contain itself at any depth, or this recursion would not end.
    for (const auto& childList : entry.list->lists)
        if (childList.list != nullptr)
            group->addChild(makeGroup(childList, childPrefix));
    return group;
}

void ParamList::reflect(ReflectorBase& reflector)
{
    const auto mode = reflector.mode;
    // The values before the load, for the texts that name them.
    std::vector<std::optional<float>> held(params.size());
    if (reflector.isLoading())
    {
        for (size_t i = 0; i < params.size(); ++i)
        {
            if (! isStored(params[i].holder, mode))
                continue;
            auto* parameter = params[i].holder->get();
            // Read before the reset; afterwards the held value would be the default, and the text
            // comparison would be made against that.
            held[i] = parameter->getValue();
            parameter->setValue(parameter->getDefaultValue());
        }
    }

    for (const auto& entry : lists)
    {
        if (! entry.enabled || entry.list == nullptr)
            continue;
        // Where there is no child, the list is passed over, reset included, so its parameters keep
        // their values.
        if (auto* child = reflector.getChild(entry.name.toStdString()))
            entry.list->reflect(*child);
    }

    for (size_t i = 0; i < params.size(); ++i)
        if (isStored(params[i].holder, mode))
            reflectParameter(reflector, params[i].id, *params[i].holder->get(), held[i]);
}

void ParamList::reflectParameter(ReflectorBase& reflector, const juce::String& key, juce::AudioProcessorParameter& parameter,
                                 std::optional<float> held)
{
    const auto name = key.toStdString();
    if (reflector.isLoading())
    {
        const auto stored = reflector.getValue(name);
        // Anything but a text is ignored, which leaves the default just set by reflect(), or the
        // current value for a direct caller.
        if (stored.type != ReflectorBase::Value::textType)
            return;
        // A text that names the value the parameter held keeps that value exactly (a host's value,
        // restored just before): read back from the text it would move by the text's rounding, and
        // a saved state would not restore as it was saved.
        const auto text = juce::String::fromUTF8(stored.text.c_str());
        const auto before = held.value_or(parameter.getValue());
        // For a range of 0 to 1 shown with two decimals, a held 0.123 stays 0.123 if the stored
        // text is "0.12", while "0.50" is converted to 0.5.
        parameter.setValue(parameter.getText(before, maximumTextLength) == text ? before : parameter.getValueForText(text));
        return;
    }
    // Uses the same length limit as the comparison on loading; with a different one, a long text
    // could be cut differently and no longer match.
    reflector.setValue(name, parameter.getText(parameter.getValue(), maximumTextLength).toStdString());
}
} // namespace Kesh::Audio
