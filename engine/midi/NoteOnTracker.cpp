#include "engine/midi/NoteOnTracker.h"

#include "engine/midi/MidiUtilities.h"

namespace Kesh::Midi
{
NoteOnTracker::NoteOnTracker (bool startsActive) : output (makeBuffer()), active (startsActive)
{
}

void NoteOnTracker::setSounding (int channelIndex, int note, bool on) noexcept
{
    const auto bit = channelIndex * 128 + note;
    const auto mask = std::uint64_t { 1 } << (bit & 63);
    auto& word = sounding[(size_t) (bit >> 6)];
    word = on ? (word | mask) : (word & ~mask);
}

void NoteOnTracker::releaseAll (int position)
{
    // Channel by channel, note by note, as the bits lie.
    for (size_t w = 0; w < sounding.size(); ++w)
    {
        for (auto bits = sounding[w]; bits != 0; bits &= bits - 1)
        {
            const auto bit = (int) (w * 64) + __builtin_ctzll (bits);
            addNoteOff (output, (bit >> 7) + 1, bit & 127, 0, position);
        }
        sounding[w] = 0;
    }
}

void NoteOnTracker::process (juce::MidiBuffer& buffer, bool isActiveNow, bool clearOnActivate)
{
    // Most segments bring nothing: then only a change of state has anything to do.
    if (isEmpty (buffer) && isActiveNow == active)
        return;

    output.clear();

    if (isActiveNow != active)
    {
        active = isActiveNow;
        if (active && clearOnActivate)
        {
            sounding.fill (0);
        }
        else
        {
            // The tracked notes end before anything of this buffer, so a key struck at sample 0
            // of the same buffer is not cut off by them.
            releaseAll (0);
        }
    }

    for (const auto metadata : buffer)
    {
        const auto* data = metadata.data;
        const auto size = metadata.numBytes;

        if (size >= 3 && isNoteMessage (data[0]))
        {
            setSounding (data[0] & 0x0F, data[1] & 0x7F, isNoteOn (data, size));
            output.addEvent (data, size, metadata.samplePosition);
        }
        else if (isController (data, size, 123) || isController (data, size, 120))
        {
            releaseAll (metadata.samplePosition);
        }
        else if (size > 0)
        {
            output.addEvent (data, size, metadata.samplePosition);
        }
    }

    output.swapWith (buffer);
}
} // namespace Kesh::Midi
