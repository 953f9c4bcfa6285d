#pragma once

#include "framework/events/Broadcaster.h"

#include <functional>
#include <vector>

namespace Kesh
{
class Reflector;
}

namespace Kesh::Sequencer::Modifiers
{
// One bar of a musical length: `num` beats of the note value `denum`.
struct Bar
{
    int num = 4;
    int denum = 4;

    // What a bar read from a file is clamped to. A numerator or denominator below 1 falls back to
    // the default 4; larger values than these are cut to them, so no loaded bar can divide by zero
    // or ask the step-sequence nodes for an unbounded number of beats.
    static constexpr int maxNum = 128;
    static constexpr int maxDenum = 128;

    // num × 4 / denum beats: 7/8 is 3.5. A zero denominator (only reachable by direct edits)
    // counts as no length rather than dividing by zero.
    double getLength() const;

    void reflect(Reflector& reflector);
};

using Bars = std::vector<Bar>;

// A length expressed in bars. Copying copies the bars and the bar-change handler; the copy gets its
// own, empty broadcasters.
class MusicalTime
{
public:
    using BarChangeFunc = std::function<void(int index, const Bar& previous, Bar current)>;

    MusicalTime();

    // The sum of the bar lengths, bar by bar in order; 0 without bars.
    double getLength() const;

    // "Bars" → the list of "Bar". Loading calls `changed` afterwards, also when "Bars" is missing.
    // A stored empty list, which no edit can produce, loads as the default single bar 4/4 so that
    // nothing downstream gets a length of 0.
    void reflect(Reflector& reflector);

    // Installed by an owner that reacts to the edit of one bar; by default does nothing.
    BarChangeFunc onBarChange = [](int, const Bar&, Bar) {};
    Bars bars;
    // After every bar edit made through BarParams and after every load.
    Events::Broadcaster changed;
    // Only by BarParams, before `changed`.
    Events::Broadcaster barsEdited;
};

// A length that is either taken from bars (`mode` 0) or fixed (any other mode).
struct Duration
{
    double duration = 4.0;
    MusicalTime time;
    int mode = 0;

    // The largest fixed length a file may set; a stored length that is not a finite number is
    // ignored and one below 0 reads as 0.
    static constexpr double maxDuration = 65536.0;

    double getLength() const;

    // "Time" → the bars, "duration", "mode".
    void reflect(Reflector& reflector);

    // The fixed length read from a file, clamped as above; false when it is not a finite number.
    static bool clampLoaded(double& value);
};
} // namespace Kesh::Sequencer::Modifiers
