#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace Kesh::Midi
{
// MIDI queued for the audio thread, which takes all of it at the start of its next stretch. Guarded
// by `spin`: a user takes it by exchange until it read false and releases it by storing false; the
// audio thread holds it only to drain. Writers copy-assign into an entry (a long message's heap
// data is freed when its entry is overwritten); the audio thread only reads entries and resets
// `count`, so it never frees. Destroying the queue frees the data of messages still in it.
struct MessageQueue
{
    static constexpr int capacity = 200;

    std::atomic<bool> spin { false };
    // Changed only under the spin flag; atomic so that a reader may see an empty queue without it.
    std::atomic<int> count { 0 };
    std::array<juce::MidiMessage, capacity> messages;

    // Any thread, briefly (the audio thread included: it only spins against another short holder).
    void lock() noexcept
    {
        while (spin.exchange(true))
        {
        }
    }
    void unlock() noexcept { spin.store(false); }

    // Any thread, without the flag: true when nothing is queued at this moment (a message queued
    // meanwhile is simply taken at the next drain).
    bool looksEmpty() const noexcept { return count.load(std::memory_order_acquire) == 0; }
};
} // namespace Kesh::Midi
