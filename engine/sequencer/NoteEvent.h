#pragma once

#include "framework/core/Span.h"

#include <vector>

namespace Kesh
{
class Reflector;
}

namespace Kesh::Sequencer
{
// The payload of one note. In pattern pulses `noteNum` is a pitch row that the engine maps onto
// the held chord; in note lists read from MIDI files it is the MIDI note number.
struct NoteEvent
{
    // Chance 0..1 that the note sounds.
    float probability = 1.0f;
    // Bounds of a random offset added to `velocity`; no offset when they are equal.
    float velocityMin = 0.0f;
    float velocityMax = 0.0f;
    int noteNum = 36;
    float velocity = 0.8f;
    // MIDI channel 1..16.
    int channel = 1;
};

// One element of a timed list. In a step-pulse sequencer's pulses `time` holds fractions of the
// sequence; everywhere else beats. Only enabled events become notes.
template <typename T>
struct TimedEvent
{
    Ranges::Span<double> time {};
    T event {};
    bool enabled = false;

    // Saved as "enabled", "Time" {"start", "length"} and "Event" {"noteNum", "velocity",
    // "channel"}; probability and the velocity bounds are not stored.
    void reflect(Reflector& reflector);
};

template <>
void TimedEvent<NoteEvent>::reflect(Reflector& reflector);

// An ordered, growable list of timed events with value semantics. It is a vector so that the
// audio side can reserve it and fill it without allocating.
template <typename T>
class TimedEvents : public std::vector<TimedEvent<T>>
{
public:
    using std::vector<TimedEvent<T>>::vector;

    void add(const TimedEvent<T>& event) { this->push_back(event); }
};
} // namespace Kesh::Sequencer
