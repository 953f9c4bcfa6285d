/*
 * A width and height pair that starts at zero and compares member by member, without any
 * tolerance.
 */
#pragma once

namespace Kesh
{
template <typename T>
struct Dimensions
{
    T width {};
    T height {};

    bool operator==(const Dimensions& other) const { return width == other.width && height == other.height; }
    bool operator!=(const Dimensions& other) const { return ! (*this == other); }
};
} // namespace Kesh
