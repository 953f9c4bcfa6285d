#pragma once

#include "engine/sequencer/modifiers/TimedSteps.h"

namespace Kesh::Sequencer::Modifiers
{
// Several step sequences over a loop length in bars: each (or only the soloed ones) is repeated
// until the loop is full. Editing one of the loop's bars keeps the sequencers of every sequence in
// step with it (one sequencer per beat of the bar).
class EventsContainer : public Cloneable<Base, EventsContainer>
{
public:
    EventsContainer();
    // The copy's bar handler is bound to the copy, so that editing its bars adjusts its own
    // sequences.
    EventsContainer(const EventsContainer& other);
    EventsContainer& operator=(const EventsContainer& other);

    // Appends the notes, play-head entries and markers of every chosen sequence that start inside
    // the loop (sequence j > 0 on channel j) and sets the length of `out` to the loop's length.
    void process(NoteEvents& out) override;
    // "Sequences" → the list of "Sequence" (each with its "name"), "LoopTime". Loading calls the
    // broadcaster.
    void reflect(Reflector& reflector) override;

    // Installed as the loop's bar-change handler: runs when BarParams edits bar `index`.
    void barChanged(int index, const Bar& previous, const Bar& current);

    // Bounds of filling the loop with one sequence, whatever a loaded tree holds: a sequence whose
    // passes add no length is played once, and very short passes over a long loop stop at these.
    static constexpr int maxPasses = 4096;
    static constexpr std::size_t maxEntries = 65536;

    OwnedVector<TimedSteps> sequences;
    MusicalTime loopTime;

private:
    void bindBarHandler();
};
} // namespace Kesh::Sequencer::Modifiers
