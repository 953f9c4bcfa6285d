#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

// Small helpers the block process and the renderers use on MIDI data. All of them run on the audio
// thread: none locks, and none allocates while the buffers and lists they fill have the room their
// owners reserved.
namespace Kesh::Midi
{
// Event storage every MIDI buffer on the audio path reserves at construction.
constexpr size_t bufferBytes = 1504;

// Builds a buffer with that room already reserved (message thread, at construction).
juce::MidiBuffer makeBuffer();

// Whether a buffer holds no event; inline, where juce::MidiBuffer::isEmpty is a call. Most buffers
// a block passes through are empty.
inline bool isEmpty (const juce::MidiBuffer& buffer) noexcept { return buffer.data.isEmpty(); }
// Empties a buffer, with no call when it is empty already.
inline void clearIfAny (juce::MidiBuffer& buffer) noexcept
{
    if (! isEmpty (buffer))
        buffer.clear();
}

// The byte for a velocity 0..1: nearest to v * 127 (halfway to the even one), clamped to 0..127.
std::uint8_t velocityToByte (float velocity) noexcept;

// A message's channel: 1..16 for channel messages, 0 for system messages.
inline int channelOf (std::uint8_t status) noexcept { return status < 0xF0 ? (status & 0x0F) + 1 : 0; }
inline bool isNoteMessage (std::uint8_t status) noexcept { return status >= 0x80 && status <= 0x9F; }
inline bool isNoteOn (const std::uint8_t* data, int size) noexcept
{
    return size >= 3 && (data[0] & 0xF0) == 0x90 && data[2] > 0;
}
// A note-off, or a note-on with velocity 0.
inline bool isNoteOff (const std::uint8_t* data, int size) noexcept
{
    return size >= 3 && isNoteMessage (data[0]) && ! isNoteOn (data, size);
}
inline bool isController (const std::uint8_t* data, int size, int number) noexcept
{
    return size >= 3 && (data[0] & 0xF0) == 0xB0 && data[1] == number;
}

// Adds a note message: status 0x90 / 0x80 with (channel - 1) clamped to 0..15, note & 0x7F.
void addNoteOn (juce::MidiBuffer& buffer, int channel, int note, std::uint8_t velocity, int position);
void addNoteOff (juce::MidiBuffer& buffer, int channel, int note, std::uint8_t velocity, int position);

// A message together with the sample at which it is due.
struct TimedMessage
{
    juce::MidiMessage message;
    int samplePosition = 0;
};

// Adds, at the message's position, a note-off on its channel for its note number, with its
// velocity byte (0 for a message that is no note message).
void addNoteOffFor (const TimedMessage& timed, juce::MidiBuffer& output);

// Rewrites every channel message to channel 1, writing into `scratch` and then swapping storage
// with `buffer` (both keep their reserved room).
void forceChannelOne (juce::MidiBuffer& scratch, juce::MidiBuffer& buffer);

// A key that is held: channel 1..16, note, velocity 0..1.
struct HeldNote
{
    int channel = 1;
    int note = 0;
    float velocity = 0.0f;
};
using HeldNotes = std::vector<HeldNote>;

// Follows the note messages of a buffer's raw event bytes (JUCE's MidiBuffer storage): a note-on
// appends its key, any note message first removes earlier records of its key. Other messages change
// nothing. Appending allocates only beyond the room the caller reserved.
void updateHeldNotes (HeldNotes& held, const std::uint8_t* rawBufferData, int numBytes);
void updateHeldNotes (HeldNotes& held, const juce::MidiBuffer& buffer);
} // namespace Kesh::Midi

namespace Kesh
{
// Appends the value unless the vector holds it already; true when it appended.
bool addUnique (std::vector<int>& values, int value);
} // namespace Kesh
