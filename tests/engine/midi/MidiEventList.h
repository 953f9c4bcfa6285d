#pragma once

#include "engine/midi/MidiUtilities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace Kesh::Testing
{
// One MIDI event as the tests compare them: exact bytes at an exact sample position.
struct Event
{
    int position = 0;
    std::vector<std::uint8_t> bytes;

    bool operator== (const Event& other) const { return position == other.position && bytes == other.bytes; }
};

inline Event on (int position, int note, int velocity = 100, int channel = 1)
{
    return { position, { (std::uint8_t) (0x90 | (channel - 1)), (std::uint8_t) note, (std::uint8_t) velocity } };
}

inline Event off (int position, int note, int velocity = 0, int channel = 1)
{
    return { position, { (std::uint8_t) (0x80 | (channel - 1)), (std::uint8_t) note, (std::uint8_t) velocity } };
}

inline Event cc (int position, int controller, int value, int channel = 1)
{
    return { position, { (std::uint8_t) (0xB0 | (channel - 1)), (std::uint8_t) controller, (std::uint8_t) value } };
}

inline void PrintTo (const Event& e, std::ostream* os)
{
    *os << "@" << e.position << " [";
    for (size_t i = 0; i < e.bytes.size(); ++i)
        *os << (i ? " " : "") << std::hex << (int) e.bytes[i] << std::dec;
    *os << "]";
}

inline std::vector<Event> eventsOf (const juce::MidiBuffer& buffer)
{
    std::vector<Event> result;
    for (const auto m : buffer)
        result.push_back ({ m.samplePosition, std::vector<std::uint8_t> (m.data, m.data + m.numBytes) });
    return result;
}

// A buffer with the audio path's reserved room, holding the given events.
inline juce::MidiBuffer bufferOf (std::initializer_list<Event> events)
{
    auto buffer = Midi::makeBuffer();
    for (const auto& e : events)
        buffer.addEvent (e.bytes.data(), (int) e.bytes.size(), e.position);
    return buffer;
}
// Runs a filter with a process (juce::MidiBuffer&) over the events; returns what it passed on.
template <typename Filter>
std::vector<Event> filtered (Filter& filter, std::initializer_list<Event> input)
{
    auto buffer = bufferOf (input);
    filter.process (buffer);
    return eventsOf (buffer);
}
} // namespace Kesh::Testing
