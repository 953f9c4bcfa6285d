#pragma once

#include "engine/sequencer/modifiers/Base.h"

namespace Kesh::Sequencer::Modifiers
{
// A non-owning reference to another node, processed and stored exactly like its target. The target
// must outlive every ModRef that is processed or reflected; owners rebuild their references
// whenever their nodes change.
class ModRef : public Base
{
public:
    explicit ModRef(Base* targetToUse = nullptr) : target(targetToUse) {}

    // A new reference to the same target, with an empty name.
    OwningPointer<Base> clone() const override;
    void process(NoteEvents& out) override;
    // The target's "name", then the target's keys at this same level.
    void reflect(Reflector& reflector) override;

    Base* target = nullptr;
};
} // namespace Kesh::Sequencer::Modifiers
