#pragma once

#include <array>
#include <cstddef>

namespace Kesh
{
// A fixed-size container; reflection treats it as a list whose length never changes.
template <typename T, std::size_t N>
using Array = std::array<T, N>;
} // namespace Kesh
