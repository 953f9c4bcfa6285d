#pragma once

#include "engine/sequencer/modifiers/EventsContainer.h"

#include <memory>

namespace Kesh::Sequencer::Modifiers
{
// An events container with a play head over its loop, its result sorted. Copies share the play
// head.
class LoopFitter : public Cloneable<Base, LoopFitter>
{
public:
    LoopFitter();

    void process(NoteEvents& out) override;
    // "Events" → {"name", then the container's keys}.
    void reflect(Reflector& reflector) override;

    EventsContainer events;
    std::shared_ptr<PlayHead> playHead;
};
} // namespace Kesh::Sequencer::Modifiers
