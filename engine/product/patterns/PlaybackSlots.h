#pragma once

#include "engine/playback/LiveSlots.h"
#include "engine/sequencer/PlaybackSlot.h"

#include <memory>
#include <vector>

namespace Kesh
{
class Reflector;
}

namespace Kesh::Sequencer
{
// One compiled set of playback slots: what the live patterns rebuild after every change and what
// the processor copies into its snapshot ring. The audio thread reads of each slot only its notes,
// its two flags and its loop length, and of `live` only its atomics.
//
// Copies share the `LiveSlots` record; the record is freed by the garbage collector on the message
// thread, never by whoever drops the last copy.
struct PlaybackSlots
{
    // Empty slot list and a fresh `LiveSlots` record. Message thread (registers with the collector).
    PlaybackSlots();

    std::vector<PlaybackSlot> slots;
    std::shared_ptr<LiveSlots> live;

    // "Slots" → the list of "Slot", then "Live" → {"enable", "quantize"}. Loading skips "Live" when
    // "Slots" is missing; a stored quantisation is kept to what "Quantize" can set (0.125 to 4
    // beats) and a non-number is ignored, so the renderer never loops over an empty interval.
    // Message thread.
    void reflect(Reflector& reflector);

    // The quantisations "Quantize" can select, in beats.
    static constexpr double minQuantize = 0.125;
    static constexpr double maxQuantize = 4.0;
};
} // namespace Kesh::Sequencer
