/*
 * Builds the bucket table through which a block finds its notes. The first pass over the notes
 * gathers their sorted bounds and the range they cover; later passes choose the bucket count,
 * count entries per bucket and write them. These passes must keep the same note filter and
 * bucketOf, since each relies on sizes worked out before it.
 */
#include "engine/playback/NoteIndex.h"

#include <atomic>

namespace Kesh::Sequencer
{
namespace
{
// Enough buckets that a block meets a handful of notes, few enough that building stays cheap.
constexpr int maxBuckets = 1024;

double endOf (const Ranges::Span<double>& time) noexcept
{
    return std::max (time.start + time.length, time.start);
}

bool isListed (const TimedEvent<NoteEvent>& note) noexcept
{
    return note.enabled && note.event.noteNum >= 0 && note.event.noteNum <= 127;
}
} // namespace

void NoteIndex::build (const NoteEvents& notes)
{
    // One counter serves the whole process, so two indexes cannot share a serial; the first build
    // gets 1, and 0 means not built yet.
    static std::atomic<std::uint64_t> builds { 0 };
    serial = ++builds;

    const auto& events = notes.events;
    numNotes = events.size();
    entries.clear();
    unbounded.clear();
    bucketStarts.clear();
    times.clear();
    numBuckets = 0;

    spanTimes.clear();
    spansFinite = true;
    for (const auto& span : notes.playHeads)
    {
        if (! span.enabled || span.playHead == nullptr)
            continue;
        const auto end = std::max (span.start + span.length, span.start);
        spansFinite = spansFinite && std::isfinite (span.start) && std::isfinite (end);
        spanTimes.push_back (span.start);
        spanTimes.push_back (end);
    }
    std::sort (spanTimes.begin(), spanTimes.end());

    double lowest = 0.0, highest = 0.0;
    int numBounded = 0;
    for (size_t i = 0; i < events.size(); ++i)
    {
        const auto& note = events[i];
        if (! isListed (note))
            continue;
        const auto start = note.time.start;
        const auto end = endOf (note.time);
        // Such a range would spoil low and scale for the other notes, so it stays out of the
        // buckets.
        if (! std::isfinite (start) || ! std::isfinite (end))
        {
            unbounded.push_back ((int) i);
            continue;
        }
        lowest = numBounded == 0 ? start : std::min (lowest, start);
        highest = numBounded == 0 ? end : std::max (highest, end);
        ++numBounded;
        times.push_back (start);
        times.push_back (end);
    }
    std::sort (times.begin(), times.end());

    if (numBounded == 0)
        return;

    low = lowest;
    // Long notes lie in many buckets: fewer buckets keep the lists within a few times the notes.
    const auto budget = (size_t) numBounded * 8 + 4096;
    // With 1000 notes that each span the whole range, the budget is 12096 entries: 1000 buckets
    // would need 1000000, and halving goes on down to 7 buckets with 7000.
    for (numBuckets = std::clamp (numBounded, 1, maxBuckets);; numBuckets /= 2)
    {
        const auto span = highest - lowest;
        // A scale of zero puts every time in bucket 0, which avoids dividing by zero when all
        // notes sit at one instant.
        scale = span > 0.0 && std::isfinite (span) ? numBuckets / span : 0.0;
        size_t total = 0;
        for (const auto& note : events)
            if (isListed (note) && std::isfinite (note.time.start) && std::isfinite (endOf (note.time)))
                total += (size_t) (bucketOf (endOf (note.time)) - bucketOf (note.time.start) + 1);
        if (total <= budget || numBuckets == 1)
        {
            entries.resize (total);
            break;
        }
    }

    // Counts are stored one place up, so that the running sum yields each bucket's start: counts
    // 2, 0, 3 become offsets 0, 2, 2, 5.
    bucketStarts.assign ((size_t) numBuckets + 1, 0);
    for (const auto& note : events)
        if (isListed (note) && std::isfinite (note.time.start) && std::isfinite (endOf (note.time)))
            for (auto b = bucketOf (note.time.start); b <= bucketOf (endOf (note.time)); ++b)
                ++bucketStarts[(size_t) b + 1];
    for (size_t b = 1; b < bucketStarts.size(); ++b)
        bucketStarts[b] += bucketStarts[b - 1];

    // The copy supplies write cursors that advance, while bucketStarts keeps the offsets queries
    // read.
    auto fill = bucketStarts;
    for (size_t i = 0; i < events.size(); ++i)
    {
        const auto& note = events[i];
        if (! isListed (note) || ! std::isfinite (note.time.start) || ! std::isfinite (endOf (note.time)))
            continue;
        const auto first = bucketOf (note.time.start);
        for (auto b = first; b <= bucketOf (endOf (note.time)); ++b)
            entries[(size_t) fill[(size_t) b]++] = { (int) i, first };
    }
}
} // namespace Kesh::Sequencer
