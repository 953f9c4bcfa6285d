/*
 * Moves note lists and edits their times, treating notes, play-head entries and markers alike.
 * Small overloads hide where each entry type keeps its start and length, so one template per
 * operation serves all three vectors, and the public functions run it on each in turn. The erase,
 * shift, append and sort operations leave the list's own start and length alone, so a caller that
 * cuts or extends a list sets those itself.
 */
#include "engine/sequencer/NoteEvents.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Sequencer
{
namespace
{
double startOf(const TimedEvent<NoteEvent>& e) { return e.time.start; }
double startOf(const PlayHeadEntry& e) { return e.start; }
double startOf(const MarkerEntry& e) { return e.start; }

void setStart(TimedEvent<NoteEvent>& e, double t) { e.time.start = t; }
void setStart(PlayHeadEntry& e, double t) { e.start = t; }
void setStart(MarkerEntry& e, double t) { e.start = t; }

double& lengthOf(TimedEvent<NoteEvent>& e) { return e.time.length; }
double& lengthOf(PlayHeadEntry& e) { return e.length; }
double& lengthOf(MarkerEntry& e) { return e.length; }

template <typename Vector>
void eraseOutside(Vector& entries, double start, double end)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const auto& e)
                                 {
                                     // The window is half-open, so an entry starting exactly at
                                     // `end` goes. A NaN start fails both comparisons and is
                                     // dropped too.
                                     const auto t = startOf(e);
                                     return ! (start <= t && t < end);
                                 }),
                  entries.end());

    for (auto& e : entries)
    {
        const auto t = startOf(e);
        auto& length = lengthOf(e);
        // In a window from 0 to 4, an entry at 3.5 with length 1 is cut to 0.5. A negative or NaN
        // length ends as 0.
        length = std::max(0.0, std::min(t + length, end) - t);
    }
}

template <typename Vector>
void shift(Vector& entries, double offset)
{
    for (auto& e : entries)
        setStart(e, startOf(e) + offset);
}

template <typename Vector>
void append(Vector& destination, const Vector& source)
{
    destination.insert(destination.end(), source.begin(), source.end());
}

template <typename Vector>
void sortByStart(Vector& entries)
{
    // NaN starts go last so that the ordering stays strict and weak whatever the data.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b)
              {
                  const auto x = startOf(a);
                  const auto y = startOf(b);
                  // For NaN and 1, only "1 before NaN" is true; two NaN starts count as equal.
                  return x < y || (std::isnan(y) && ! std::isnan(x));
              });
}
} // namespace

NoteEvents::NoteEvents(NoteEvents&& other) noexcept
    : start(other.start),
      length(other.length),
      events(std::move(other.events)),
      playHeads(std::move(other.playHeads)),
      markers(std::move(other.markers))
{
    // Clearing makes the source's vectors empty by rule, instead of relying on the state a move
    // happens to leave.
    other.events.clear();
    other.playHeads.clear();
    other.markers.clear();
}

NoteEvents& NoteEvents::operator=(NoteEvents&& other) noexcept
{
    // Without this test a self-move would reach the clears below and lose the list's own entries.
    if (this != &other)
    {
        start = other.start;
        length = other.length;
        events = std::move(other.events);
        playHeads = std::move(other.playHeads);
        markers = std::move(other.markers);
        other.events.clear();
        other.playHeads.clear();
        other.markers.clear();
    }
    return *this;
}

void eraseRange(NoteEvents& events, const Ranges::Span<double>& window)
{
    const auto start = window.start;
    const auto end = window.start + window.length;
    // Also false for a NaN bound, which must leave everything as it is.
    if (! (end > start))
        return;

    eraseOutside(events.events, start, end);
    eraseOutside(events.playHeads, start, end);
    eraseOutside(events.markers, start, end);
}

void shiftEvents(NoteEvents& events, double offset)
{
    shift(events.events, offset);
    shift(events.playHeads, offset);
    shift(events.markers, offset);
}

void appendEvents(NoteEvents& destination, const NoteEvents& source)
{
    if (&destination == &source)
    {
        // Inserting a vector's own range into itself is undefined, so the entries are copied
        // first. The second call sees two distinct objects and goes no deeper.
        const auto copy = source;
        appendEvents(destination, copy);
        return;
    }
    append(destination.events, source.events);
    append(destination.playHeads, source.playHeads);
    append(destination.markers, source.markers);
}

void sortEvents(NoteEvents& events)
{
    sortByStart(events.events);
    sortByStart(events.playHeads);
    sortByStart(events.markers);
}
} // namespace Kesh::Sequencer
