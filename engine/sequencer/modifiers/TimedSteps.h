#pragma once

#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <vector>

namespace Kesh::Sequencer::Modifiers
{
using Pulses = std::vector<OwningPointer<StepPulseSequencer>>;

// Step-pulse sequencers played one after another (one per beat of a bar when kept in step with
// bars), with mute and solo flags. Copies copy every sequencer, each with its own play head.
class TimedSteps : public Base
{
public:
    TimedSteps() = default;
    TimedSteps(const TimedSteps& other);
    TimedSteps& operator=(const TimedSteps& other);

    OwningPointer<Base> clone() const override;

    // Concatenates the sequencers' passes, sorts, and gives every note `channel`. Muted, or when
    // the passes add no length, the length of `out` becomes `duration`'s.
    void process(NoteEvents& out) override;
    // "Sequences" → the list of "Step" (each with its "name"), the duration (as for a step-pulse
    // sequencer, with the legacy "duration"), "mute", "solo". Loading calls the broadcaster.
    void reflect(Reflector& reflector) override;

    // To `count` sequencers: empty entries get a new default sequencer, surplus ones are destroyed.
    void resizeSequences(int count);

    bool mute = false;
    bool solo = false;
    Pulses sequences;
    Duration duration;
    // Given to every note produced; not saved.
    int channel = 1;
};
} // namespace Kesh::Sequencer::Modifiers
