#pragma once

#include "engine/product/patterns/PlaybackSlots.h"
#include "engine/sequencer/TransportControl.h"
#include "framework/events/Broadcaster.h"

namespace Kesh::Sequencer
{
// The engine-facing part of the live patterns: the compiled slots with their shared switching
// record, the engine's transport and tempo, and the event the processor listens to. Message
// thread; the audio thread sees `slots` only through the processor's snapshot ring, and
// `transport` and `slots.live` only through their atomics.
struct LiveState
{
    // One default playback slot (empty notes, default clip, playing and looping, 4 beats) until
    // the first rebuild.
    LiveState();

    LiveState(const LiveState&) = delete;
    LiveState& operator=(const LiveState&) = delete;

    PlaybackSlots slots;
    TransportControl transport;
    // Called when the slots have been rebuilt and after the "Sequencer" part of the saved state was
    // loaded. The processor's sequence listener copies `slots` into its snapshot ring from here.
    Events::Broadcaster broadcaster;
};
} // namespace Kesh::Sequencer
