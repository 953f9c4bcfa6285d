#pragma once

#include "framework/core/OwningPointer.h"
#include "framework/reflection/Reflector.h"

#include <algorithm>
#include <string>

namespace Kesh::Sequencer::Modifiers
{
// Reflects a list of model nodes, held by value or by owning pointer, used through
// Reflector::addChild. Each element is stored as {"name", then the node's keys}. Loading takes the
// stored count: existing nodes are read over, surplus ones destroyed, and new entries (by value: a
// default node; by pointer: a new default node) are made as their stored element is read.
template <typename Container>
class NodeList
{
public:
    NodeList(Container& c, std::string elementName) : container(c), name(std::move(elementName)) {}

    void reflect(Reflector& r)
    {
        if (! r.isLoading())
        {
            for (auto& element : container)
                if (auto* child = Reflector::asReflector(r.appendChild(name)))
                    reflectNode(*child, element);
            return;
        }

        const auto stored = static_cast<std::size_t>(std::max(0, r.getNumChildren()));
        container.resize(stored);
        for (std::size_t i = 0; i < stored; ++i)
            if (auto* child = Reflector::asReflector(r.getChild(static_cast<int>(i))))
                reflectNode(*child, container[i]);
    }

private:
    template <typename Element>
    static void reflectNode(Reflector& r, Element& element)
    {
        Reflector::addValue(r, "name", element.name);
        element.reflect(r);
    }

    template <typename T, typename D>
    static void reflectNode(Reflector& r, std::unique_ptr<T, D>& element)
    {
        if (element == nullptr)
            element.reset(new T());
        reflectNode(r, *element);
    }

    Container& container;
    std::string name;
};

template <typename Container>
NodeList(Container&, std::string) -> NodeList<Container>;
} // namespace Kesh::Sequencer::Modifiers
