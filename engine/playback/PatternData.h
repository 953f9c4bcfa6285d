#pragma once

namespace Kesh::Sequencer
{
// The pending pattern switch, shared between the pattern renderer and the marker of its meta slot:
// the note player fires the marker while `done` is false and reports `slot` with it. Audio thread
// only (the editor never reads it); shared through std::shared_ptr with a garbage-collector holder.
struct PatternData
{
    int slot = 0;      // where the pending switch goes
    bool done = false; // no switch pending: it happened or was cancelled
};
} // namespace Kesh::Sequencer
