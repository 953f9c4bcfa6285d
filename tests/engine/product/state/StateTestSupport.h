/*
 * Helpers that pass a state through JSON in memory and reduce the result to plain values for
 * comparison. saveTree and loadTree are the two halves of a round trip, which gives both the same
 * mode and purpose. The other helpers turn trees, pads and parameters into standard containers, so
 * one equality check covers a whole group.
 */
#pragma once

#include "engine/product/processor/Processor.h"
#include "engine/product/state/State.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "tests/support/HostParameter.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>

namespace Kesh::Testing
{
using ArpState = Audio::Plugins::VelorinArp::State;

// The product processor as a wrapper of this kind makes it (Undefined: the standalone program).
inline std::unique_ptr<Audio::Plugins::VelorinArp::Processor> makeProductProcessor(juce::AudioProcessor::WrapperType type)
{
    // JUCE's AudioProcessor constructor picks this type up, so it is set before the processor is
    // made and put back afterwards, or the next processor would take it too.
    juce::AudioProcessor::setTypeOfNextNewPlugin(type);
    auto processor = std::make_unique<Audio::Plugins::VelorinArp::Processor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

inline nlohmann::json saveTree(Presets::Base& preset, int mode, int purpose = 0)
{
    return preset.toJson(mode, purpose);
}

// The document is taken by value, so the caller's tree stays as it was and can be loaded again.
inline void loadTree(Presets::Base& preset, nlohmann::json document, int mode, int purpose = 0)
{
    Json::Loader loader({ mode, purpose }, document);
    preset.reflect(loader);
}

inline std::set<std::string> keysOf(const nlohmann::json& object)
{
    std::set<std::string> keys;
    // Null or an array gives an empty set.
    if (object.is_object())
        for (const auto& item : object.items())
            keys.insert(item.key());
    return keys;
}

inline std::array<int, 8> mappingNotes(const ArpState& state)
{
    std::array<int, 8> notes {};
    for (size_t i = 0; i < notes.size(); ++i)
        notes[i] = state.midiMap.assignments[i].note.load();
    return notes;
}

// The text of every parameter of a list and its child lists, keyed by path.
inline void collectTexts(const Audio::ParamList& list, const std::string& prefix, std::map<std::string, std::string>& out)
{
    // The top list has an empty prefix, so its Master is keyed as plain "Master"; each nested list
    // adds its name and a slash.
    for (const auto& entry : list.getParams())
        if (entry.holder != nullptr)
            out[prefix + entry.id.toStdString()] = entry.holder->get()->getCurrentValueAsText().toStdString();
    for (const auto& child : list.getLists())
        if (child.list != nullptr)
            collectTexts(*child.list, prefix + child.name.toStdString() + "/", out);
}

inline std::map<std::string, std::string> textsOf(const Audio::ParamList& list)
{
    std::map<std::string, std::string> out;
    collectTexts(list, {}, out);
    return out;
}
} // namespace Kesh::Testing
