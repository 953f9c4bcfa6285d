#pragma once

#include "engine/sequencer/NoteEvent.h"
#include "engine/sequencer/PlayHead.h"

#include <memory>
#include <vector>

namespace Kesh::Sequencer
{
// The marker object of the pattern renderer's meta slot; defined and read by the playback side.
struct PatternData;

// The span a play head tracks, in beats. The entry keeps its play head alive.
struct PlayHeadEntry
{
    double start = 0.0;
    double length = 0.0;
    std::shared_ptr<PlayHead> playHead;
    // The player ignores entries that are not enabled.
    bool enabled = false;
};

// A timed reference to a marker object (pattern switch boundaries), in beats. No model node makes
// one; the time operations carry them like notes.
struct MarkerEntry
{
    double start = 0.0;
    double length = 0.0;
    std::shared_ptr<PatternData> marker;
    bool enabled = false;
};

// The compiled, flat note list that every model node produces, all times in beats. Moving one
// takes over its vectors and leaves the source's empty.
struct NoteEvents
{
    double start = 0.0;
    // The span one pass of the content covers.
    double length = 0.0;
    TimedEvents<NoteEvent> events;
    std::vector<PlayHeadEntry> playHeads;
    std::vector<MarkerEntry> markers;

    NoteEvents() = default;
    NoteEvents(const NoteEvents&) = default;
    NoteEvents& operator=(const NoteEvents&) = default;
    NoteEvents(NoteEvents&& other) noexcept;
    NoteEvents& operator=(NoteEvents&& other) noexcept;
};

// The time operations every node applies; each works on notes, play-head entries and markers
// alike. Message thread (they may allocate).

// Drops every entry whose start lies outside [start, start + length) and cuts the rest at the
// window's end. A window whose length is not positive (or not a number) changes nothing.
void eraseRange(NoteEvents& events, const Ranges::Span<double>& window);
// Adds `offset` to every start.
void shiftEvents(NoteEvents& events, double offset);
// Appends copies of all of source's entries; destination's start and length stay.
void appendEvents(NoteEvents& destination, const NoteEvents& source);
// Sorts each vector by start; the order of equal starts is unspecified.
void sortEvents(NoteEvents& events);
} // namespace Kesh::Sequencer
