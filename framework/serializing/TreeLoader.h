#pragma once

#include "framework/reflection/Reflector.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <string>

namespace Kesh::Serializing
{
// The reading value-tree back end. Every value comes back as text (a bool as "1" or "0", a number
// as its decimal text), which the value adapters convert; an invalid tree answers every query
// empty. Only the child handed out last is kept alive. Message thread only; nothing is locked.
class TreeLoader : public Reflector
{
public:
    TreeLoader(Data data, juce::ValueTree tree);
    explicit TreeLoader(juce::ValueTree tree) : TreeLoader(Data {}, std::move(tree)) {}

    bool isLoading() const override { return true; }
    // A loader over the i-th child tree, over an invalid tree when i is out of range; never null.
    ReflectorBase* getChild(int index) override;
    // A loader over the first child tree of type `name`; null when there is none.
    ReflectorBase* getChild(const std::string& name) override;
    // The property as text; missing, void, undefined, binary and method values give none.
    Value getValue(const std::string& key) const override;
    std::string getChildName(int index) const override;
    int getNumChildren() const override;

    const juce::ValueTree& getTree() const { return tree; }

private:
    juce::ValueTree tree;
    std::unique_ptr<TreeLoader> currentChild;
};
} // namespace Kesh::Serializing
