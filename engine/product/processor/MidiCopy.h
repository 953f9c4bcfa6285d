#pragma once

#include "engine/midi/MidiUtilities.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Buffer-to-buffer copies of the renderers. Audio thread: no lock, and no allocation while the
// destination has the room its owner reserved.
namespace Kesh::Midi
{
// The longest message a juce::MidiMessage keeps in its own storage; a longer one lives on the heap,
// so copying, overwriting or destroying it allocates or frees.
constexpr int maxInlineMessageSize = (int) sizeof (std::uint8_t*);

// Adds every event of the source at its position + offset.
void addEvents (juce::MidiBuffer& destination, const juce::MidiBuffer& source, int offset);

// The same; most buffers on the way through a block are empty, and cost nothing here then.
inline void addEventsWithOffset (juce::MidiBuffer& destination, const juce::MidiBuffer& source, int offset)
{
    if (! isEmpty (source))
        addEvents (destination, source, offset);
}

// Clears the destination, then copies every event of the source at its position.
inline void copyEvents (juce::MidiBuffer& destination, const juce::MidiBuffer& source)
{
    destination.clear();
    addEventsWithOffset (destination, source, 0);
}
} // namespace Kesh::Midi
