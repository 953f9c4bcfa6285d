/*
 * Plays and edits pulses kept as fractions of the sequence, so a new duration rescales them
 * without touching the list; beats appear only in process(). Loading repairs what it read before
 * it calls the broadcaster. Both ways of dropping pulses, by window and by overlap, end in
 * removePulsesWhere, which compacts the list and reports where each kept pulse went.
 */
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include "framework/reflection/ChildContainerSerializer.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Sequencer::Modifiers
{
StepPulseSequencer::StepPulseSequencer()
{
    duration.duration = 1.0;
    // Any mode but 0 makes the fixed beat count; with 0 the default 4/4 bar would give 4 beats.
    duration.mode = 1;
    makePlayHead(playHead);
    layOutPulses(1);
    broadcaster.call();
}

StepPulseSequencer::StepPulseSequencer(const StepPulseSequencer& other)
    : Base(other),
      duration(other.duration),
      pulseLength(other.pulseLength),
      grid(other.grid),
      pulses(other.pulses)
{
    makePlayHead(playHead);
}

StepPulseSequencer& StepPulseSequencer::operator=(const StepPulseSequencer& other)
{
    // The play head stays this node's own: the editor follows this copy, not the source.
    Base::operator=(other);
    duration = other.duration;
    pulseLength = other.pulseLength;
    grid = other.grid;
    pulses = other.pulses;
    return *this;
}

OwningPointer<Base> StepPulseSequencer::clone() const
{
    return OwningPointer<Base>(new StepPulseSequencer(*this));
}

void StepPulseSequencer::layOutPulses(int count)
{
    pulses.resize(static_cast<std::size_t>(std::max(0, count)));
    // Four pulses with a pulseLength of 0.98 get a share of 0.25: pulse 1 starts at 0.25 and is
    // 0.245 long. With a count of 0 the list is empty and the share goes unused.
    const auto share = 1.0 / static_cast<double>(count);
    for (std::size_t i = 0; i < pulses.size(); ++i)
        pulses[i].time = { static_cast<double>(i) * share, pulseLength * share };
}

void StepPulseSequencer::process(NoteEvents& out)
{
    const auto length = duration.getLength();
    out.start = 0.0;
    out.length = length;

    for (const auto& pulse : pulses)
    {
        if (! pulse.enabled)
            continue;
        // Scales a copy, so the stored pulse stays a fraction: over 4 beats, start 0.25 and length
        // 0.245 become 1 and 0.98.
        auto note = pulse;
        note.time = { pulse.time.start * length, pulse.time.length * length };
        out.events.add(note);
    }

    out.playHeads.push_back({ 0.0, length, playHead, true });
}

void reflectLegacyDuration(Reflector& reflector, Duration& duration)
{
    if (reflector.isLoading())
    {
        double legacy = 0.0;
        // Read into a local, so a missing or rejected value leaves `duration` alone and falls
        // through to the child below. The sign is tested first because clampLoaded would turn -1
        // into an accepted 0.
        if (Reflector::readDouble(reflector.getValue("duration"), legacy) && legacy >= 0.0
            && Duration::clampLoaded(legacy))
        {
            duration.duration = legacy;
            duration.mode = 1;
            return;
        }
    }
    // Saving always ends up here, so the legacy key is read but not written back.
    reflector.addChild("Duration", duration);
}

void StepPulseSequencer::reflect(Reflector& reflector)
{
    reflectLegacyDuration(reflector, duration);
    Reflector::addValue(reflector, "length", pulseLength);
    reflector.addChild("Steps", ChildContainerSerializer(pulses, "Step"));
    Reflector::addValue(reflector, "grid", grid);

    if (reflector.isLoading())
    {
        if (! std::isfinite(pulseLength))
            pulseLength = 0.98;
        grid = grid < 1 ? 1 : std::min(grid, maxGrid);
        broadcaster.call();
    }
}

double StepPulseSequencer::quantizeStart(double start) const
{
    const auto cells = static_cast<double>(std::max(1, grid));
    const auto step = 1.0 / cells;
    // With grid 4, a start of 0.3 gives 1.2 cells, rounds to 1 and returns 0.25. A start of 0.95
    // rounds to 4 cells, which is past the last cell, and is pulled back to 0.75.
    auto snapped = std::round(start * cells) * step;
    // Also catches NaN.
    if (! (snapped >= 0.0))
        snapped = 0.0;
    else if (snapped > 1.0 - step)
        snapped = 1.0 - step;
    return snapped;
}

void StepPulseSequencer::quantizePulse(Ranges::Span<double>& pulse, bool quantiseStart, bool quantiseEnd) const
{
    const auto cells = static_cast<double>(std::max(1, grid));
    const auto step = 1.0 / cells;

    const auto qs = quantizeStart(pulse.start);
    auto qe = std::round((pulse.start + pulse.length) * cells) / cells;
    // With grid 4, a pulse from 0.3 to 0.35 has both ends rounded to 0.25; the end then moves on
    // one cell to 0.5.
    if (! (qe > qs))
        qe = qs + step;

    if (quantiseEnd && ! quantiseStart)
    {
        // The length is measured from the unsnapped start: with grid 4, a pulse from 0.3 to 0.6
        // ends at 0.5 and becomes 0.2 long. The outer max matters for a start beyond 1: 1.1 with
        // no length would otherwise give -0.1.
        pulse.length = std::max(0.0, std::max(qe, qs) - pulse.start);
        return;
    }

    pulse.start = qs;
    // When the end is not to be snapped, the length stays and the end moves along with the start.
    if (quantiseStart && quantiseEnd)
        pulse.length = qe - qs;
}

void StepPulseSequencer::removePulsesWhere(TimedEvents<NoteEvent>& pulseList,
                                           const std::function<bool(std::size_t, const TimedEvent<NoteEvent>&)>& remove,
                                           std::vector<int>* kept)
{
    if (kept != nullptr)
        kept->assign(pulseList.size(), -1);

    std::size_t next = 0;
    for (std::size_t i = 0; i < pulseList.size(); ++i)
    {
        if (remove(i, pulseList[i]))
            continue;
        if (kept != nullptr)
            (*kept)[i] = static_cast<int>(next);
        // `next` never passes `i`, so a move only overwrites places already visited and `remove`
        // sees each pulse before it is touched. The test avoids moving a pulse onto itself.
        if (next != i)
            pulseList[next] = std::move(pulseList[i]);
        ++next;
    }
    pulseList.erase(pulseList.begin() + static_cast<std::ptrdiff_t>(next), pulseList.end());
}

void StepPulseSequencer::removePulsesOutside(const Ranges::Span<double>& window, std::vector<int>* kept)
{
    const auto end = window.start + window.length;
    // Written as the negation of "inside", so a pulse with a NaN time counts as outside. A pulse
    // that ends exactly at the window's end stays.
    const auto outside = [&](std::size_t, const auto& p)
    { return ! (window.start <= p.time.start && p.time.start + p.time.length <= end); };
    removePulsesWhere(pulses, outside, kept);
}

void StepPulseSequencer::clearOverlaps(TimedEvents<NoteEvent>& pulseList, std::vector<int>* kept)
{
    // Cuts are made in place, so later pairs compare times that are already trimmed. Nothing is
    // erased until the loops are done, which keeps the indices valid and lets `kept` describe the
    // list as it was passed in.
    const auto count = pulseList.size();
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        for (std::size_t j = i + 1; j < count; ++j)
        {
            auto& a = pulseList[i].time;
            auto& b = pulseList[j].time;
            if (pulseList[i].event.noteNum != pulseList[j].event.noteNum)
                continue;

            // A covers the start of B: B begins where A ends, or empties at its own end.
            if (a.start <= b.start && std::max(a.start + a.length, a.start) > b.start)
            {
                // With A from 0 to 0.5 and B from 0.25 to 0.75, the gap is 0.25 and B becomes 0.5
                // to 0.75. If B ended at 0.4, the gap would be negative and B would be left empty
                // at 0.4, for the removal below to take out.
                const auto gap = (b.start + b.length) - (a.start + a.length);
                b.start = gap < 0.0 ? b.start + b.length : a.start + a.length;
                b.length = std::max(gap, 0.0);
            }

            // The mirror case, for a pulse that comes later in the list but starts earlier.
            if (a.start >= b.start && a.start < std::max(b.start, b.start + b.length))
            {
                const auto gap = (a.start + a.length) - (b.start + b.length);
                a.start = gap < 0.0 ? a.start + a.length : b.start + b.length;
                a.length = std::max(gap, 0.0);
            }
        }
    }

    removePulsesWhere(pulseList, [](std::size_t, const auto& p) { return p.time.length < 0.001; }, kept);
}
} // namespace Kesh::Sequencer::Modifiers
