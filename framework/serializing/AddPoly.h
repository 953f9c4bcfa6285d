#pragma once

#include "framework/reflection/Reflector.h"

#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Kesh::Serializing
{
namespace Detail
{
template <typename T, typename = void>
struct HasName : std::false_type
{
};

template <typename T>
struct HasName<T, std::void_t<decltype(std::declval<T&>().name)>> : std::true_type
{
};

// The node's "name" is written by its parent, ahead of the node's own keys.
template <typename T>
void reflectName(Reflector& r, T& object)
{
    if constexpr (HasName<T>::value)
        Reflector::addValue(r, "name", object.name);
}
} // namespace Detail

// Reflects a polymorphic child whose concrete type T is told by its key; one call per concrete type
// under the same parent. Loading: when `r` has the child `key`, a new default T replaces the held
// object, then reads its "name" and its (virtual) reflect from that child; when several keys are
// stored, the last call wins. Saving: only when the held object is exactly a T is the child `key`
// written, so a type derived from another listed type is never stored twice. Returns whether the
// child was reflected.
template <typename T, typename Holder>
bool addPoly(Reflector& r, const std::string& key, Holder& ptr)
{
    if (r.isLoading())
    {
        auto* child = Reflector::asReflector(r.getChild(key));
        if (child == nullptr)
            return false;
        auto* object = new T();
        ptr.reset(object);
        Detail::reflectName(*child, *object);
        object->reflect(*child);
        return true;
    }

    if (ptr == nullptr || typeid(*ptr) != typeid(T))
        return false;
    auto* child = Reflector::asReflector(r.getChild(key));
    if (child == nullptr)
        return false;
    auto& object = static_cast<T&>(*ptr);
    Detail::reflectName(*child, object);
    object.reflect(*child);
    return true;
}
} // namespace Kesh::Serializing
