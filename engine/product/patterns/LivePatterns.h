#pragma once

#include "engine/product/learn/MIDIMap.h"
#include "engine/product/patterns/LiveState.h"
#include "engine/product/patterns/Pattern.h"
#include "engine/product/patterns/PendingMidi.h"
#include "framework/core/Array.h"
#include "framework/core/Atomic.h"
#include "framework/core/OwningPointer.h"
#include "framework/events/Broadcaster.h"

namespace Kesh
{
class Reflector;
}

namespace Kesh::Audio::Plugins::VelorinArp
{
// The product state's patterns with everything the engine needs to play them. Message thread only:
// the audio thread sees the compiled slots through the processor's snapshot ring (refilled from
// `live.broadcaster`), and the switching and transport records through their atomics.
class LivePatterns
{
public:
    // Eight patterns, each a default pattern whose sequencer is set to one bar of 2/4 (from bars),
    // pulse length 1 and grid 4; the slots hold one default slot until the first rebuild, which the
    // owner runs once everything it listens with exists. Both references must outlive this object.
    LivePatterns(Array<Assignment, MIDIMap::numPads>& mappingNotes, Atomic<int>& requestedSlot);

    LivePatterns(const LivePatterns&) = delete;
    LivePatterns& operator=(const LivePatterns&) = delete;

    // Recompiles every playback slot from its pattern (the pattern's length, fixed; the swing of the
    // transport's "Swing" and "SwingRef"), then calls `live.broadcaster` and then `broadcaster`.
    // Runs after construction, after every load of the saved state, after every committed edit and
    // after every swing change. Message thread.
    void rebuildSlots();

    // Saving and loading helpers for the owner's saved tree; message thread.
    // "Patterns" → the list of "Pattern". Loading takes the stored count, but never more than the
    // eight patterns the editor and the mapping notes can reach: surplus patterns are deleted from the
    // end, new ones start as the initial patterns do (what their items lack keeps that value). The
    // slots are left for the next rebuild.
    void reflectPatternList(Reflector& reflector);
    // A stored current slot ("active"), kept to the slots of the pattern list (0 without patterns),
    // written to the switching record's `current` and requested from the audio thread.
    void loadCurrentSlot(int storedSlot);

    // The most patterns a load keeps.
    static constexpr int maxPatterns = MIDIMap::numPads;

    // The patterns-changed event for the editor: after every rebuild and after the patterns part of
    // the saved state was loaded.
    Events::Broadcaster broadcaster;
    Array<Assignment, MIDIMap::numPads>* mappingNotes;
    Atomic<int>* requestedSlot;
    Sequencer::LiveState live;
    OwnedVector<Pattern> patterns;
    PendingMidi pendingMidi;

private:
    static OwningPointer<Pattern> makeInitialPattern();
};
} // namespace Kesh::Audio::Plugins::VelorinArp
