#pragma once

#include <atomic>

namespace Kesh
{
// A value shared between threads. Unlike std::atomic it starts value-initialised, so a member
// declared without an initialiser reads 0 (or T{}) rather than garbage.
template <typename T>
struct Atomic : std::atomic<T>
{
    Atomic(T initial = T {}) noexcept : std::atomic<T>(initial) {}

    using std::atomic<T>::operator=;
};

// An Atomic that its owner may copy (a copy takes the value loaded at that moment). Used where the
// owning record is itself copied, e.g. a note-number parameter's target.
template <typename T>
struct CopyableAtomic : Atomic<T>
{
    CopyableAtomic(T initial = T {}) noexcept : Atomic<T>(initial) {}
    CopyableAtomic(const CopyableAtomic& other) noexcept : Atomic<T>(other.load()) {}

    CopyableAtomic& operator=(const CopyableAtomic& other) noexcept
    {
        this->store(other.load());
        return *this;
    }

    using Atomic<T>::operator=;
};
} // namespace Kesh
