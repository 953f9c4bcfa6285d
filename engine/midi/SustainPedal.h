#pragma once

#include "engine/midi/MidiProcessor.h"
#include "engine/midi/NoteList.h"

#include <atomic>

namespace Kesh::Midi::SustainPedal
{
// Holds back note-offs while the sustain pedal (controller 64) is down and releases them when it
// comes up. The pedal controller itself never reaches the output.
class Processor : public MidiProcessor
{
public:
    // The flag holding the pedal state belongs to the caller and must outlive the processor.
    explicit Processor (std::atomic<bool>& pedalFlag) noexcept : pedalDown (&pedalFlag) {}

    // Audio thread (through process); no allocation in normal use, no lock.
    void processMessage (const juce::MidiMessage& message, int samplePosition) override;

    bool isPedalDown() const noexcept { return pedalDown->load(); }

    // Velocity of the note-offs sent when the pedal comes up.
    static constexpr std::uint8_t releaseVelocity = 25;

protected:
    std::atomic<bool>* pedalDown;
    NoteList downKeys;
    NoteList sustainedNotes;
};

// A sustain pedal with a flag of its own.
class SimpleProcessor : public Processor
{
public:
    SimpleProcessor() noexcept : Processor (ownFlag) {}

private:
    // The base only keeps the flag's address, so handing it over before it is built is safe.
    std::atomic<bool> ownFlag { false };
};
} // namespace Kesh::Midi::SustainPedal
