#pragma once

#include "engine/sequencer/modifiers/Base.h"
#include "engine/sequencer/modifiers/MusicalTime.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Kesh::Sequencer::Modifiers
{
// The node the piano roll edits and every product pattern plays: pulses whose start and length are
// fractions of the sequence, over a length that is fixed or taken from bars.
//
// A copy copies everything but gets a play head of its own. The editing operations below do not
// call the broadcaster; their caller does, once the whole edit is done.
class StepPulseSequencer : public Base
{
public:
    // Duration 1 beat (mode 1, one bar 4/4), pulse length 0.98, grid 1 and one laid-out,
    // disabled pulse {0, 0.98}; then calls the broadcaster.
    StepPulseSequencer();
    StepPulseSequencer(const StepPulseSequencer& other);
    StepPulseSequencer& operator=(const StepPulseSequencer& other);

    OwningPointer<Base> clone() const override;

    // Sets the length of `out` to the duration's length, appends every enabled pulse scaled to it
    // (nothing sorted or cut) and one play-head entry over it.
    void process(NoteEvents& out) override;

    // The duration under "Duration" (a plain "duration" that is not negative, left by older saves,
    // takes precedence when loading and means a fixed length), "length", "Steps" → the list of
    // "Step", "grid". Loading calls the broadcaster afterwards.
    void reflect(Reflector& reflector) override;

    // Snaps a pulse's start and/or end to the grid: a snapped start is the start of one of the
    // grid cells, a snapped pulse is at least one cell long.
    void quantizePulse(Ranges::Span<double>& pulse, bool quantiseStart, bool quantiseEnd) const;
    // The start of a pulse snapped to the grid and clamped to the cells, as quantizePulse does it.
    double quantizeStart(double start) const;
    // The removals below keep the order of the pulses that stay. `kept`, when given, receives for
    // each pulse before the removal its index after it, or -1 for one that went: what whoever holds
    // indices of pulses (the editor's selection) needs in order to follow them.
    //
    // Removes the pulses `remove` picks; it sees each pulse with its index, in list order.
    static void removePulsesWhere(TimedEvents<NoteEvent>& pulseList,
                                  const std::function<bool(std::size_t, const TimedEvent<NoteEvent>&)>& remove,
                                  std::vector<int>* kept = nullptr);
    // Removes every pulse that does not lie entirely inside the window (fractions).
    void removePulsesOutside(const Ranges::Span<double>& window, std::vector<int>* kept = nullptr);
    // Of two overlapping pulses on one row, cuts the one that starts later (or the later one in the
    // list when they start together) at its front, then removes every pulse shorter than 0.001.
    static void clearOverlaps(TimedEvents<NoteEvent>& pulseList, std::vector<int>* kept = nullptr);

    // The largest grid a file may set; a stored grid below 1 reads as the default 1.
    static constexpr int maxGrid = 128;

    Duration duration;
    double pulseLength = 0.98;
    int grid = 1;
    TimedEvents<NoteEvent> pulses;
    std::shared_ptr<PlayHead> playHead;

private:
    // Resizes the pulse list to `count` pulses laid out evenly, each `pulseLength` of its share.
    void layOutPulses(int count);
};

// A duration saved by a step-sequence node, with the legacy plain "duration" key (a fixed length)
// that older saves left at the node's own level.
void reflectLegacyDuration(Reflector& reflector, Duration& duration);
} // namespace Kesh::Sequencer::Modifiers
