#include "engine/midi/MidiProcessor.h"

#include "engine/midi/MidiUtilities.h"

namespace Kesh::Midi
{
MidiProcessor::MidiProcessor() : output (makeBuffer())
{
}

void MidiProcessor::process (juce::MidiBuffer& buffer)
{
    if (isEmpty (buffer))
        return;

    output.clear();
    for (const auto metadata : buffer)
    {
        if (metadata.numBytes <= 0)
            continue;
        // Messages of up to 8 bytes are kept inline by juce::MidiMessage: no heap.
        const juce::MidiMessage message (metadata.data, metadata.numBytes, (double) metadata.samplePosition);
        processMessage (message, metadata.samplePosition);
    }
    output.swapWith (buffer);
}

void MidiProcessor::processMessage (const juce::MidiMessage&, int)
{
}
} // namespace Kesh::Midi
