#pragma once

namespace Kesh::Ranges
{
// A stretch given by where it begins and how long it lasts.
template <typename T>
struct Span
{
    T start {};
    T length {};

    bool operator==(const Span& other) const { return start == other.start && length == other.length; }
    bool operator!=(const Span& other) const { return ! (*this == other); }
};
} // namespace Kesh::Ranges
