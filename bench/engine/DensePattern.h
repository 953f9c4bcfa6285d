#pragma once

#include "engine/product/processor/Processor.h"

#include <memory>

namespace Kesh::Bench
{
// A product processor of the given edition, with JUCE's message machinery running (the state's
// timers and the garbage collector need it). The machinery is never shut down: the program's exit
// would otherwise race JUCE's shutdown against other static objects.
inline std::unique_ptr<Audio::Plugins::VelorinArp::Processor> makeBareProcessor (juce::AudioProcessor::WrapperType type)
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);

    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<Audio::Plugins::VelorinArp::Processor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// The benchmarks' dense pattern in every slot: one bar of 4/4 with 32 pulses, each on all eight
// chord rows from 64 up, half a step long, velocities spread by +-0.1. Message thread.
inline void setDensePattern (Audio::Plugins::VelorinArp::State& state)
{
    for (auto& pattern : state.livePatterns.patterns)
    {
        pattern->time.bars = { Sequencer::Modifiers::Bar { 4, 4 } };
        auto& pulses = pattern->sequencer.pulses;
        pulses.clear();
        for (int step = 0; step < 32; ++step)
            for (int row = 64; row < 72; ++row)
            {
                Sequencer::TimedEvent<Sequencer::NoteEvent> pulse;
                pulse.time = { step / 32.0, 0.5 / 32.0 };
                pulse.event.noteNum = row;
                pulse.event.velocityMin = -0.1f;
                pulse.event.velocityMax = 0.1f;
                pulse.enabled = true;
                pulses.add (pulse);
            }
    }
    state.livePatterns.rebuildSlots();
}
} // namespace Kesh::Bench
