/*
 * Builds and rewrites MIDI events at the byte level and follows which keys are held. Note-ons and
 * note-offs share one routine that clamps the channel and masks the note, so an out-of-range
 * argument still yields a well-formed three-byte message. Held keys are read straight from a
 * buffer's raw storage, the buffer overload handing its bytes to the pointer one. Nothing here
 * keeps state between calls: lists and buffers belong to the caller.
 */
#include "engine/midi/MidiUtilities.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Midi
{
juce::MidiBuffer makeBuffer()
{
    juce::MidiBuffer buffer;
    buffer.ensureSize (bufferBytes);
    return buffer;
}

std::uint8_t velocityToByte (float velocity) noexcept
{
    // nearbyint rounds to the even neighbour under the default rounding mode.
    const auto scaled = std::nearbyint ((double) velocity * 127.0);
    // The negated test also catches NaN, which fails the comparison and must not reach the integer
    // cast. For 0.5 the product 63.5 rounds to 64; 1.2 gives 152 and is cut to 127.
    if (! (scaled > 0.0))
        return 0;
    return (std::uint8_t) std::min (scaled, 127.0);
}

static std::uint8_t channelNibble (int channel) noexcept
{
    // Channel 0, which addNoteOffFor passes for a system message, becomes -1 and is clamped to
    // nibble 0, so that note-off goes out on channel 1.
    return (std::uint8_t) juce::jlimit (0, 15, channel - 1);
}

static void addNote (juce::MidiBuffer& buffer, std::uint8_t type, int channel, int note, std::uint8_t velocity, int position)
{
    const std::uint8_t bytes[3] { (std::uint8_t) (type | channelNibble (channel)), (std::uint8_t) (note & 0x7F),
                                  (std::uint8_t) std::min<int> (velocity, 127) };
    buffer.addEvent (bytes, 3, position);
}

void addNoteOn (juce::MidiBuffer& buffer, int channel, int note, std::uint8_t velocity, int position)
{
    addNote (buffer, 0x90, channel, note, velocity, position);
}

void addNoteOff (juce::MidiBuffer& buffer, int channel, int note, std::uint8_t velocity, int position)
{
    addNote (buffer, 0x80, channel, note, velocity, position);
}

void addNoteOffFor (const TimedMessage& timed, juce::MidiBuffer& output)
{
    const auto& m = timed.message;
    const auto* data = m.getRawData();
    const auto size = m.getRawDataSize();
    const auto note = size >= 2 ? data[1] : 0;
    const auto velocity = size >= 3 && isNoteMessage (data[0]) ? data[2] : 0;
    addNoteOff (output, size >= 1 ? channelOf (data[0]) : 0, note, (std::uint8_t) velocity, timed.samplePosition);
}

void forceChannelOne (juce::MidiBuffer& scratch, juce::MidiBuffer& buffer)
{
    if (isEmpty (buffer))
        return;

    scratch.clear();
    for (const auto metadata : buffer)
    {
        if (metadata.numBytes <= 0)
            continue;

        if (metadata.data[0] <= 0xEF && metadata.numBytes <= 3)
        {
            std::uint8_t bytes[3] { 0, 0, 0 };
            std::copy (metadata.data, metadata.data + metadata.numBytes, bytes);
            // Clearing the low nibble keeps the kind of message: 0x93 becomes 0x90.
            bytes[0] &= 0xF0;
            scratch.addEvent (bytes, metadata.numBytes, metadata.samplePosition);
        }
        else
        {
            scratch.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
        }
    }
    scratch.swapWith (buffer);
}

void updateHeldNotes (HeldNotes& held, const std::uint8_t* rawBufferData, int numBytes)
{
    if (rawBufferData == nullptr || numBytes <= 0)
        return;

    // The loop ends only when the iterator lands exactly on this address, so the bytes must stop
    // at an event boundary.
    const juce::MidiBufferIterator end (rawBufferData + numBytes);
    for (juce::MidiBufferIterator it (rawBufferData); it != end; ++it)
    {
        const auto metadata = *it;
        if (metadata.numBytes < 3 || ! isNoteMessage (metadata.data[0]))
            continue;

        const auto channel = channelOf (metadata.data[0]);
        const int note = metadata.data[1];
        // Walking backwards keeps the indices still to be visited valid after an erase.
        for (auto i = held.size(); i-- > 0;)
            if (held[i].channel == channel && held[i].note == note)
                held.erase (held.begin() + (std::ptrdiff_t) i);

        // A note-on with velocity 0 counts as a release: its key was removed above and is not
        // added again.
        if (isNoteOn (metadata.data, metadata.numBytes))
            held.push_back ({ channel, note, (float) metadata.data[2] / 127.0f });
    }
}

void updateHeldNotes (HeldNotes& held, const juce::MidiBuffer& buffer)
{
    updateHeldNotes (held, buffer.data.begin(), buffer.data.size());
}
} // namespace Kesh::Midi

namespace Kesh
{
bool addUnique (std::vector<int>& values, int value)
{
    if (std::find (values.begin(), values.end(), value) != values.end())
        return false;
    values.push_back (value);
    return true;
}
} // namespace Kesh
