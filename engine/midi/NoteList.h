#pragma once

#include <algorithm>
#include <array>
#include <vector>

namespace Kesh::Midi
{
// A short list of note numbers kept in place, so that the sustain pedal's bookkeeping never touches
// the heap in normal use. Past its in-place room it moves, once and for good, to growable storage.
class NoteList
{
public:
    static constexpr int inPlaceCapacity = 200;

    bool contains (int note) const noexcept
    {
        const auto* first = begin();
        return std::find (first, first + size(), note) != first + size();
    }

    // Callers add only notes the list does not hold. Allocates only past the in-place room.
    void add (int note)
    {
        if (! inPlace)
        {
            overflow.push_back (note);
            return;
        }
        if (count < inPlaceCapacity)
        {
            local[(size_t) count++] = note;
            return;
        }
        overflow.reserve ((size_t) count * 2);
        overflow.assign (local.begin(), local.begin() + count);
        overflow.push_back (note);
        inPlace = false;
        count = 0;
    }

    // Removes every entry equal to note, keeping the order of the rest.
    void remove (int note) noexcept
    {
        if (inPlace)
            count = (int) (std::remove (local.begin(), local.begin() + count, note) - local.begin());
        else
            overflow.erase (std::remove (overflow.begin(), overflow.end(), note), overflow.end());
    }

    void clear() noexcept
    {
        count = 0;
        overflow.clear();
    }

    int size() const noexcept { return inPlace ? count : (int) overflow.size(); }
    bool isInPlace() const noexcept { return inPlace; }

    const int* begin() const noexcept { return inPlace ? local.data() : overflow.data(); }
    const int* end() const noexcept { return begin() + size(); }

private:
    std::array<int, inPlaceCapacity> local {};
    int count = 0;
    bool inPlace = true;
    std::vector<int> overflow;
};
} // namespace Kesh::Midi
