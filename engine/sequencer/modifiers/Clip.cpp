/*
 * Plays a window of one owned child node, moved so that the window starts at 0. The window is
 * given in the child's time, so cutting has to come before shifting.
 */
#include "engine/sequencer/modifiers/Clip.h"

#include "engine/sequencer/modifiers/Empty.h"

namespace Kesh::Sequencer::Modifiers
{
Clip::Clip() : child(OwningPointer<Base>(new Empty())) {}

Clip::Clip(const Clip& other)
    : Cloneable<Base, Clip>(other),
      enabled(other.enabled),
      child(other.child != nullptr ? other.child->clone() : OwningPointer<Base>(new Empty())),
      time(other.time)
{
}

Clip& Clip::operator=(const Clip& other)
{
    if (this != &other)
    {
        Base::operator=(other);
        enabled = other.enabled;
        child = other.child != nullptr ? other.child->clone() : OwningPointer<Base>(new Empty());
        time = other.time;
    }
    return *this;
}

void Clip::process(NoteEvents& out)
{
    if (! enabled || child == nullptr)
        return;

    child->process(out);
    // With a window at 4 of length 4, a note at 5 lasting 4 is cut to 3 and then moved to 1.
    // Anything `out` already held is cut and shifted as well.
    eraseRange(out, time);
    if (time.start > 0.0)
        shiftEvents(out, -time.start);
    if (time.length > 0.0)
        out.length = time.length;
}

void Clip::reflect(Reflector& reflector)
{
    reflector.addChild("Mod", child);
    reflector.addChild("Time", time);
}
} // namespace Kesh::Sequencer::Modifiers
