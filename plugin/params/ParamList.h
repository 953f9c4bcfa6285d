#pragma once

#include "plugin/params/ForwardingParameter.h"
#include "plugin/params/ParamHolder.h"

#include <memory>
#include <optional>
#include <vector>

namespace Kesh
{
class ReflectorBase;
}

namespace Kesh::Audio
{
// A named collection of parameter entries and child lists. It saves and loads its parameters as
// display texts (a JSON object of texts with a nested object per child list) and, once registered
// with a processor, presents them to the host as forwarding parameters grouped like the lists.
//
// Subclasses hold the holders as members and fill the list in their constructors. Construction,
// registration and reflection happen on the message thread (or the thread building the processor).
class ParamList
{
public:
    struct ParamEntry
    {
        juce::String id;
        ParamHolderBase* holder = nullptr;
        bool enabled = true;
    };

    struct ListEntry
    {
        juce::String name;
        ParamList* list = nullptr;
        bool enabled = true;
    };

    ParamList() = default;
    virtual ~ParamList() = default;

    ParamList(const ParamList&) = delete;
    ParamList& operator=(const ParamList&) = delete;

    // Adds the holder under its parameter's id; an entry with that id takes the new holder instead.
    void add(ParamHolderBase& holder);
    // With an empty name the other list's entries become entries of this one; with a name the
    // other list becomes (or replaces) the child list of that name.
    void addList(ParamList& other, const juce::String& name);
    // Holds a new forwarding parameter over the target under the id, named after the id with every
    // "-" as a blank ("Swing-Ref" gives "Swing Ref").
    ParamHolder<ForwardingParameter>& addForwarding(ParamHolderBase& target, const juce::String& id);

    // Hands the held forwarding parameters to the processor and adds a forwarding parameter per
    // entry, with a parameter group per child list. Without a processor the list makes (once) and
    // owns an inner one. A list is registered once; later calls change nothing.
    void addToProcessor(juce::AudioProcessor* processor);

    // The flag consulted is inInstanceState in mode 1, inPresets otherwise. Loading first resets
    // every flagged parameter to its default, so a key the tree lacks leaves the default.
    virtual void reflect(ReflectorBase& reflector);
    // Loading, a text that names the value held before the load (by default the current one) keeps
    // that exact value.
    static void reflectParameter(ReflectorBase& reflector, const juce::String& key, juce::AudioProcessorParameter& parameter,
                                 std::optional<float> held = {});

    const std::vector<ParamEntry>& getParams() const { return params; }
    const std::vector<ListEntry>& getLists() const { return lists; }
    juce::AudioProcessor* getProcessor() const { return processor; }

private:
    ParamEntry& entryFor(const juce::String& id);
    void addForwardingFor(const ParamEntry& entry, const juce::String& prefix, juce::AudioProcessorParameterGroup* group);
    std::unique_ptr<juce::AudioProcessorParameterGroup> makeGroup(const ListEntry& entry, const juce::String& prefix);

    juce::AudioProcessor* processor = nullptr;
    // Destroyed in reverse: the entries, then the owned holders, then the inner processor.
    std::unique_ptr<juce::AudioProcessor> innerProcessor;
    std::vector<std::unique_ptr<ParamHolderBase>> holders;
    std::vector<ParamEntry> params;
    std::vector<ListEntry> lists;
};
} // namespace Kesh::Audio
