/*
 * Merges one buffer's events into another by shifted position, keeping what the destination
 * already holds.
 */
#include "engine/product/processor/MidiCopy.h"

namespace Kesh::Midi
{
void addEvents (juce::MidiBuffer& destination, const juce::MidiBuffer& source, int offset)
{
    for (const auto metadata : source)
        destination.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition + offset);
}
} // namespace Kesh::Midi
