/*
 * Hands the state's compiled slot from the message thread to the audio thread: a listener on the
 * state copies it into a ring entry whenever the state broadcasts, and the audio side takes the
 * newest one.
 */
#include "engine/midiplayer/MidiPlayerProcessor.h"

namespace Kesh::Sequencer::MidiPlayer
{
Processor::Processor(State& stateToUse) : state(stateToUse)
{
    publish();
    stateListener.callback = [this] { publish(); };
    state.broadcaster.add(stateListener);
    publish();
}

void Processor::prepare(int maxBlockSize, double sampleRate)
{
    notePlayer.prepare(maxBlockSize, sampleRate);
}

const PlaybackSlot& Processor::takeSlot() noexcept
{
    const auto* slot = slots.take();
    // Without an entry to take, the empty member slot stands in, so the caller gets a valid
    // reference either way.
    return slot != nullptr ? *slot : emptySlot;
}

void Processor::publish()
{
    auto& entry = slots.getWriteEntry();
    const auto& source = state.slot;
    // Assigning the vectors reuses the entry's storage; play heads are shared, not copied.
    entry.notes = source.notes;
    entry.playing = source.playing;
    entry.looping = source.looping;
    entry.loopLength = source.loopLength;
    slots.publish();
}
} // namespace Kesh::Sequencer::MidiPlayer
