#pragma once

#include "engine/midi/MessageQueue.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
// MIDI the message thread queues for the audio thread (taken at sample 0 of its next block).
using PendingMidi = Midi::MessageQueue;
} // namespace Kesh::Audio::Plugins::VelorinArp
