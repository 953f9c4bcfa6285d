/*
 * Forwards processing and reflection to a node owned elsewhere; without a target both do nothing,
 * so an unset reference adds no notes and stores no keys.
 */
#include "engine/sequencer/modifiers/ModRef.h"

namespace Kesh::Sequencer::Modifiers
{
OwningPointer<Base> ModRef::clone() const
{
    return OwningPointer<Base>(new ModRef(target));
}

void ModRef::process(NoteEvents& out)
{
    if (target != nullptr)
        target->process(out);
}

void ModRef::reflect(Reflector& reflector)
{
    if (target == nullptr)
        return;
    Reflector::addValue(reflector, "name", target->name);
    target->reflect(reflector);
}
} // namespace Kesh::Sequencer::Modifiers
