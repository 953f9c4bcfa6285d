#pragma once

#include "engine/sequencer/modifiers/MusicalTime.h"
#include "engine/sequencer/modifiers/TimedClip.h"

#include <memory>

namespace Kesh::Sequencer::Modifiers
{
// A sequence of timed clips over a length. Copies share the play head.
class Pattern : public Cloneable<Base, Pattern>
{
public:
    Pattern();

    // Appends every clip, then sets the length, adds a play-head entry over it, sorts, and cuts
    // everything to the length: clips placed before 0 or at or after the end are dropped.
    void process(NoteEvents& out) override;
    // "Clips" → the list of "TimedClip" (each with its "name"), "Duration".
    void reflect(Reflector& reflector) override;

    TimedClips clips;
    Duration duration;
    std::shared_ptr<PlayHead> playHead;
};
} // namespace Kesh::Sequencer::Modifiers
