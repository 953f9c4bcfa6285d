#pragma once

#include "engine/sequencer/modifiers/Base.h"

namespace Kesh::Sequencer::Modifiers
{
// The polymorphic child of a clip. It is stored under the type key of the node it holds:
// "StepPulseSeq", "LoopFitter", "TimedSteps", "Pattern" or "NoteList". Any other node (an Empty, a
// ModRef, ...) is not stored, and loading a "Mod" without a known key keeps the child it has.
class Holder : public OwningPointer<Base>
{
public:
    using OwningPointer<Base>::OwningPointer;
    using OwningPointer<Base>::operator=;

    Holder() = default;
    Holder(OwningPointer<Base>&& other) noexcept : OwningPointer<Base>(std::move(other)) {}

    void reflect(Reflector& reflector);
};
} // namespace Kesh::Sequencer::Modifiers
