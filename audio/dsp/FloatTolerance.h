#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kesh::Audio
{
// Two floats count as the same setting when they differ by no more than the smallest normal float
// or by one unit in the last place of the larger magnitude. Targets set from host parameters jitter
// by that much, and a glide must not restart for it.
inline bool isWithinTolerance(float a, float b) noexcept
{
    const auto difference = std::abs(a - b);
    return difference <= std::numeric_limits<float>::min()
           || difference <= std::max(std::abs(a), std::abs(b)) * std::numeric_limits<float>::epsilon();
}
} // namespace Kesh::Audio
