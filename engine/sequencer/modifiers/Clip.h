#pragma once

#include "engine/sequencer/modifiers/Base.h"
#include "engine/sequencer/modifiers/Holder.h"

namespace Kesh::Sequencer::Modifiers
{
// A window over one owned child. The child is never null after construction: a new clip holds an
// Empty, a copy clones the copied clip's child and loading only replaces it. A moved-from clip is
// left without a child and produces nothing.
class Clip : public Cloneable<Base, Clip>
{
public:
    Clip();
    Clip(const Clip& other);
    Clip& operator=(const Clip& other);
    Clip(Clip&& other) = default;
    Clip& operator=(Clip&& other) = default;

    // Runs the child (unless disabled), cuts its output to the window and moves the window's start
    // to 0; a window whose length is not positive cuts nothing.
    void process(NoteEvents& out) override;
    // "Mod" → the child under its type key, "Time" → the window.
    void reflect(Reflector& reflector) override;

    // Not saved.
    bool enabled = true;
    Holder child;
    // Beats.
    Ranges::Span<double> time {};
};
} // namespace Kesh::Sequencer::Modifiers
