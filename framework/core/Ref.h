#pragma once

#include <type_traits>

namespace Kesh
{
// A non-owning reference that may be null where a function says so. Built implicitly from a
// reference or pointer to T or to a class derived from it.
template <typename T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(U& object) : pointer(&object)
    {
    }

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(U* object) : pointer(object)
    {
    }

    T* get() const { return pointer; }
    T* operator->() const { return pointer; }
    T& operator*() const { return *pointer; }
    explicit operator bool() const { return pointer != nullptr; }

private:
    T* pointer = nullptr;
};
} // namespace Kesh
