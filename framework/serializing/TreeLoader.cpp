/*
 * Reads a juce::ValueTree through the reflector interface, with properties as text and child trees
 * as nested loaders. A ValueTree is a reference to shared data, so a child loader views the same
 * nodes rather than a copy. Each getChild that returns a loader replaces currentChild and so
 * destroys the loader handed out before; a caller must finish with one child before asking for the
 * next.
 */
#include "framework/serializing/TreeLoader.h"

namespace Kesh::Serializing
{
TreeLoader::TreeLoader(Data data, juce::ValueTree t) : Reflector(data), tree(std::move(t)) {}

ReflectorBase* TreeLoader::getChild(int index)
{
    // juce::ValueTree::getChild gives an invalid tree for an index out of range.
    currentChild = std::make_unique<TreeLoader>(getData(), tree.getChild(index));
    return currentChild.get();
}

ReflectorBase* TreeLoader::getChild(const std::string& name)
{
    if (name.empty())
        return nullptr;
    auto child = tree.getChildWithName(juce::Identifier(juce::String::fromUTF8(name.data(), static_cast<int>(name.size()))));
    if (! child.isValid())
        return nullptr;
    currentChild = std::make_unique<TreeLoader>(getData(), child);
    return currentChild.get();
}

TreeLoader::Value TreeLoader::getValue(const std::string& key) const
{
    if (key.empty() || ! tree.isValid())
        return {};
    const auto id = juce::Identifier(juce::String::fromUTF8(key.data(), static_cast<int>(key.size())));
    if (! tree.hasProperty(id))
        return {};
    const auto& property = tree.getProperty(id);
    // A stored empty string passes this test and comes back as empty text, so it stays distinct
    // from a missing property.
    if (property.isVoid() || property.isUndefined() || property.isBinaryData() || property.isMethod())
        return {};
    return Value(property.toString().toStdString());
}

std::string TreeLoader::getChildName(int index) const
{
    const auto child = tree.getChild(index);
    if (! child.isValid())
        return {};
    return child.getType().toString().toStdString();
}

int TreeLoader::getNumChildren() const
{
    return tree.getNumChildren();
}
} // namespace Kesh::Serializing
