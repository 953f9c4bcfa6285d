#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Kesh::Midi
{
// Root of the message-by-message MIDI filters.
class MidiProcessorBase
{
public:
    virtual ~MidiProcessorBase() = default;
};

// A filter that sees one message at a time. It writes what it passes on into its own buffer and
// then swaps storage with the caller's, so neither side copies or allocates.
class MidiProcessor : public MidiProcessorBase
{
public:
    MidiProcessor();
    ~MidiProcessor() override = default;

    // Audio thread: runs every event of the buffer, in order, through processMessage; the buffer
    // then holds what was passed on. No allocation while the output fits the reserved room (the
    // caller's buffer should reserve as much, since the two exchange storage); no lock.
    virtual void process (juce::MidiBuffer& buffer);

    // Audio thread. Passes nothing on in this class.
    virtual void processMessage (const juce::MidiMessage& message, int samplePosition);

protected:
    juce::MidiBuffer output;
};
} // namespace Kesh::Midi
