#pragma once

#include "framework/reflection/Reflector.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Kesh
{
namespace ReflectorHelpers
{
template <typename T>
struct IsOwningPointer : std::false_type
{
};

template <typename T, typename D>
struct IsOwningPointer<std::unique_ptr<T, D>> : std::true_type
{
};

template <typename T>
struct IsOwningPointer<std::shared_ptr<T>> : std::true_type
{
};

// A fresh default element: a new default object for owning pointers, a value-initialised element
// otherwise.
template <typename Element>
Element makeDefault()
{
    if constexpr (IsOwningPointer<Element>::value)
        return Element(new typename Element::element_type());
    else
        return Element {};
}

template <typename Element>
struct DefaultFactoryFunc
{
    Element operator()() const { return makeDefault<Element>(); }
};

// The factory growable containers create their new elements with.
template <typename Element>
DefaultFactoryFunc<Element> getDefaultFactoryFunc()
{
    return {};
}

// Runs an element's reflect, whether it is held by value or by owning pointer. An empty pointer
// slot is filled with a new default object first when there is one to make, so a list with a gap
// still reads every stored element.
template <typename Element>
void reflectElement(Reflector& r, Element& element)
{
    if constexpr (IsOwningPointer<Element>::value)
    {
        using Pointee = typename Element::element_type;
        if (element == nullptr)
        {
            if constexpr (std::is_default_constructible_v<Pointee> && ! std::is_abstract_v<Pointee>)
                element = Element(new Pointee());
            else
                return;
        }
        element->reflect(r);
    }
    else
    {
        element.reflect(r);
    }
}

template <typename Container, typename = void>
struct IsGrowable : std::false_type
{
};

template <typename Container>
struct IsGrowable<Container,
                  std::void_t<decltype(std::declval<Container&>().push_back(
                      std::declval<typename Container::value_type>()))>> : std::true_type
{
};

template <typename Container>
using DefaultFactory = DefaultFactoryFunc<typename Container::value_type>;
} // namespace ReflectorHelpers

// Reflects a container as a list of children, used through Reflector::addChild:
//     r.addChild("Bars", ChildContainerSerializer(bars, "Bar"));
// Saving appends one child named `elementName` per element, in order (a JSON array; a value-tree
// node with one child per element). Loading reads element i from child i. A fixed-size container
// (Kesh::Array) reads the children that it has room for and ignores the rest; a growable one
// (Kesh::OwnedVector, std::vector) takes the stored count: existing elements are read over (a value
// missing from a stored element keeps the element's value), new ones come from the factory, and
// surplus ones are destroyed.
template <typename Container, typename Factory = ReflectorHelpers::DefaultFactory<Container>>
class ChildContainerSerializer
{
public:
    ChildContainerSerializer(Container& c, std::string elementName, Factory f = Factory())
        : container(c), name(std::move(elementName)), factory(std::move(f))
    {
    }

    void reflect(Reflector& r)
    {
        if (! r.isLoading())
        {
            for (auto& element : container)
                if (auto* child = Reflector::asReflector(r.appendChild(name)))
                    ReflectorHelpers::reflectElement(*child, element);
            return;
        }

        const auto stored = static_cast<std::size_t>(std::max(0, r.getNumChildren()));
        if constexpr (ReflectorHelpers::IsGrowable<Container>::value)
        {
            if (container.size() > stored)
                container.erase(container.begin() + static_cast<std::ptrdiff_t>(stored), container.end());
            while (container.size() < stored)
                container.push_back(factory());
        }

        const auto count = std::min(stored, static_cast<std::size_t>(container.size()));
        for (std::size_t i = 0; i < count; ++i)
            if (auto* child = Reflector::asReflector(r.getChild(static_cast<int>(i))))
                ReflectorHelpers::reflectElement(*child, container[i]);
    }

private:
    Container& container;
    std::string name;
    Factory factory;
};

template <typename Container>
ChildContainerSerializer(Container&, std::string) -> ChildContainerSerializer<Container>;

template <typename Container, typename Factory>
ChildContainerSerializer(Container&, std::string, Factory) -> ChildContainerSerializer<Container, Factory>;
} // namespace Kesh
