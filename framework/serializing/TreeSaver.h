#pragma once

#include "framework/reflection/Reflector.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <string>

namespace Kesh::Serializing
{
// The writing value-tree back end: children become child trees whose type is the child's name
// (list elements too, named by the element name), values become properties. Only the child handed
// out last is kept as a saver object; the child trees themselves stay attached to `tree`.
// Message thread only (JUCE's value trees tell their listeners); nothing is locked.
class TreeSaver : public Reflector
{
public:
    TreeSaver(Data data, juce::ValueTree tree);
    explicit TreeSaver(juce::ValueTree tree) : TreeSaver(Data {}, std::move(tree)) {}

    using ReflectorBase::getChild;

    bool isLoading() const override { return false; }
    // A new child tree of type `name`, appended as the last child.
    ReflectorBase* getChild(const std::string& name) override;
    // Bool, 64-bit integer, double and text as the matching juce::var; none as the void var.
    void setValue(const std::string& key, const Value& v) override;

    const juce::ValueTree& getTree() const { return tree; }

private:
    juce::ValueTree tree;
    std::unique_ptr<TreeSaver> currentChild;
};
} // namespace Kesh::Serializing
