/*
 * Writes reflected state into a juce::ValueTree, with children appended as nodes and values set as
 * properties. Because a ValueTree refers to shared data, a child can be attached while still
 * empty: what its saver writes later appears under the parent.
 */
#include "framework/serializing/TreeSaver.h"

namespace Kesh::Serializing
{
namespace
{
// JUCE asserts on empty identifiers; an empty name maps to the null identifier instead.
juce::Identifier toIdentifier(const std::string& name)
{
    if (name.empty())
        return {};
    return juce::Identifier(juce::String::fromUTF8(name.data(), static_cast<int>(name.size())));
}
} // namespace

TreeSaver::TreeSaver(Data data, juce::ValueTree t) : Reflector(data), tree(std::move(t)) {}

ReflectorBase* TreeSaver::getChild(const std::string& name)
{
    juce::ValueTree child(toIdentifier(name));
    // Under an invalid tree the child stays detached: the caller still gets a working saver, but
    // what it writes reaches no parent.
    if (tree.isValid())
        tree.appendChild(child, nullptr);
    currentChild = std::make_unique<TreeSaver>(getData(), child);
    return currentChild.get();
}

void TreeSaver::setValue(const std::string& key, const Value& v)
{
    if (key.empty() || ! tree.isValid())
        return;

    juce::var property;
    switch (v.type)
    {
        case Value::boolType: property = v.boolValue; break;
        case Value::intType: property = static_cast<juce::int64>(v.intValue); break;
        case Value::doubleType: property = v.doubleValue; break;
        case Value::textType: property = juce::String::fromUTF8(v.text.data(), static_cast<int>(v.text.size())); break;
        // The var stays void, which TreeLoader::getValue reads back as no value.
        default: break;
    }
    tree.setProperty(toIdentifier(key), property, nullptr);
}
} // namespace Kesh::Serializing
