#pragma once

#include "engine/sequencer/modifiers/Clip.h"

namespace Kesh::Sequencer::Modifiers
{
// A clip placed on a time line.
class TimedClip : public Cloneable<Base, TimedClip>
{
public:
    // Appends the clip's output, cut to the placement's length (when positive) and moved to the
    // placement's start; the length of `out` stays.
    void process(NoteEvents& out) override;
    // "Time" → the placement, "Clip" → {"name", then the clip's keys}.
    void reflect(Reflector& reflector) override;

    Clip clip;
    // Beats: where the clip's output is placed, and the length that cuts it.
    Ranges::Span<double> time {};
};

using TimedClips = std::vector<TimedClip>;
} // namespace Kesh::Sequencer::Modifiers
