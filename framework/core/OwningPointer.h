#pragma once

#include <memory>
#include <vector>

namespace Kesh
{
// Sole ownership: destroying or replacing the pointer deletes the object.
template <typename T>
using OwningPointer = std::unique_ptr<T>;

// An ordered list of solely owned objects (growable containers of polymorphic model nodes).
template <typename T>
using OwnedVector = std::vector<OwningPointer<T>>;
} // namespace Kesh
