#pragma once

#include "engine/sequencer/modifiers/Base.h"

namespace Kesh::Sequencer::Modifiers
{
// The node that produces nothing: the default child of every clip.
class Empty : public Cloneable<Base, Empty>
{
public:
    void process(NoteEvents&) override {}
};
} // namespace Kesh::Sequencer::Modifiers
