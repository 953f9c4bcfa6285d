#pragma once

#include "engine/sequencer/NoteEvents.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace Kesh::Sequencer
{
// Which notes of a compiled list can sound in a stretch of slot time, so that the note player
// looks at the few notes near a block instead of every note of the pattern. The span the notes
// cover is cut into buckets; each bucket lists the notes whose time range [start, end] touches
// it. Only enabled notes on a MIDI note number (0..127) are listed: the player never plays others.
//
// Built on the message thread (it allocates); read on the audio thread (it does not).
class NoteIndex
{
public:
    // Message thread: indexes the notes (and the play-head spans) as they are now. An index
    // describes one list; after the list changes it must be built again.
    void build (const NoteEvents& notes);

    // Audio thread: calls visit (list index) once for every listed note whose range may meet
    // [from, to] (every one that does, and perhaps a few more). False, visiting nothing, when the
    // index cannot answer: it describes a list of another size, or a bound is not finite.
    template <typename Visit>
    bool forEachCandidate (const NoteEvents& notes, double from, double to, Visit&& visit) const
    {
        if (notes.events.size() != numNotes || ! std::isfinite (from) || ! std::isfinite (to))
            return false;

        for (const auto note : unbounded)
            visit (note);

        if (numBuckets == 0)
            return true;

        // A note lies in every bucket from its start's to its end's; it is visited in the first
        // of them that the query covers.
        const auto first = bucketOf (from);
        const auto last = bucketOf (to);
        for (auto b = first; b <= last; ++b)
            for (auto i = bucketStarts[(size_t) b]; i < bucketStarts[(size_t) b + 1]; ++i)
                if (const auto& entry = entries[(size_t) i]; std::max (first, entry.firstBucket) == b)
                    visit (entry.note);
        return true;
    }

    // Any thread: the earliest start or end of a listed note at or after `from` (infinity when
    // there is none; minus infinity when the index cannot tell: `from` or a note's time is not
    // finite).
    double firstStartOrEndFrom (double from) const noexcept
    {
        if (! unbounded.empty() || ! std::isfinite (from))
            return -std::numeric_limits<double>::infinity();
        const auto first = std::lower_bound (times.begin(), times.end(), from);
        return first != times.end() ? *first : std::numeric_limits<double>::infinity();
    }

    // Any thread: the earliest start or end of an enabled play-head span at or after `from`, in the
    // same way.
    double firstSpanBoundFrom (double from) const noexcept
    {
        if (! spansFinite || ! std::isfinite (from))
            return -std::numeric_limits<double>::infinity();
        const auto first = std::lower_bound (spanTimes.begin(), spanTimes.end(), from);
        return first != spanTimes.end() ? *first : std::numeric_limits<double>::infinity();
    }

    // Tells the lists that builds describe apart: a new number for every build in the process.
    std::uint64_t getSerial() const noexcept { return serial; }

    size_t getNumNotes() const noexcept { return numNotes; }
    int getNumBuckets() const noexcept { return numBuckets; }

private:
    struct Entry
    {
        int note;
        int firstBucket;
    };

    // Never falls as x rises, so that ranges that meet have buckets that meet.
    int bucketOf (double x) const noexcept
    {
        const auto v = (x - low) * scale;
        if (! (v > 0.0))
            return 0;
        if (v >= (double) numBuckets)
            return numBuckets - 1;
        return (int) v;
    }

    size_t numNotes = 0;
    double low = 0.0;
    double scale = 0.0;
    int numBuckets = 0;
    std::vector<int> bucketStarts; // numBuckets + 1 offsets into entries
    std::vector<Entry> entries;
    std::vector<int> unbounded; // listed notes whose range is not finite: always candidates
    std::vector<double> times;  // every listed note's start and end, sorted
    std::vector<double> spanTimes; // every enabled play head's start and end, sorted
    bool spansFinite = true;
    std::uint64_t serial = 0;
};
} // namespace Kesh::Sequencer
