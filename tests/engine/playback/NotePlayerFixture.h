#pragma once

#include "engine/playback/NotePlayer.h"
#include "engine/playback/PatternData.h"
#include "engine/sequencer/PlaybackSlot.h"
#include "tests/engine/midi/MidiEventList.h"

#include <initializer_list>
#include <memory>

namespace Kesh::Testing
{
// A song clock whose beat is a power-of-two number of samples, so that every beat position the
// tests name falls exactly on a sample.
constexpr double sampleRate = 48000.0;
constexpr double samplesPerBeat = 16384.0;
constexpr double beatsPerSample = 1.0 / samplesPerBeat;

inline int sampleAt (double beat) { return (int) (beat * samplesPerBeat); }

struct SongClock
{
    explicit SongClock (int maxBlock = 1024)
    {
        song.info.setBpm (beatsPerSample * sampleRate * 60.0);
        song.prepare (maxBlock, sampleRate);
    }

    // Moves the song to a beat the way the engine does when it sets its own position.
    void jumpTo (double beat)
    {
        song.info.setPpqPosition (beat);
        song.forceJump = true;
    }

    void setPlaying (bool playing) { song.info.setIsPlaying (playing); }

    double position() const { return song.info.getPpqPosition().orFallback (0.0); }

    Audio::Transport song;
    juce::int64 blockStart = 0; // absolute sample of the block being rendered
};

inline Sequencer::TimedEvent<Sequencer::NoteEvent> note (double start, double length, int noteNum, float velocity = 0.8f,
                                                         float probability = 1.0f, int channel = 1)
{
    Sequencer::TimedEvent<Sequencer::NoteEvent> e;
    e.time = { start, length };
    e.event.noteNum = noteNum;
    e.event.velocity = velocity;
    e.event.probability = probability;
    e.event.channel = channel;
    e.enabled = true;
    return e;
}

inline Sequencer::PlaybackSlot slotOf (std::initializer_list<Sequencer::TimedEvent<Sequencer::NoteEvent>> notes,
                                       bool looping = false, double loopLength = 4.0)
{
    Sequencer::PlaybackSlot slot;
    for (const auto& n : notes)
        slot.notes.events.add (n);
    slot.looping = looping;
    slot.loopLength = loopLength;
    return slot;
}

// Renders consecutive blocks and collects what the player emits at absolute sample positions.
struct PlayerRun
{
    // Renders one block of n samples and returns its events at absolute positions.
    std::vector<Event> block (const Sequencer::PlaybackSlot& slot, int n)
    {
        clock.song.update (nullptr, n);
        const Audio::BlockView view (clock.song);
        player.render (view, slot);
        auto events = eventsOf (player.getOutput());
        for (auto& e : events)
            e.position += (int) clock.blockStart;
        clock.blockStart += n;
        all.insert (all.end(), events.begin(), events.end());
        return events;
    }

    // Renders blocks of blockSize until the song has reached `samples` samples in total.
    std::vector<Event> until (const Sequencer::PlaybackSlot& slot, juce::int64 samples, int blockSize)
    {
        std::vector<Event> events;
        while (clock.blockStart < samples)
        {
            const auto got = block (slot, (int) std::min<juce::int64> (blockSize, samples - clock.blockStart));
            events.insert (events.end(), got.begin(), got.end());
        }
        return events;
    }

    SongClock clock;
    Sequencer::NotePlayer player;
    std::vector<Event> all;

    PlayerRun()
    {
        player.prepare (1024, sampleRate);
        player.setRandomSeed (1234);
    }
};
} // namespace Kesh::Testing
