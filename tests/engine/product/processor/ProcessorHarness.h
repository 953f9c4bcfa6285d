#pragma once

#include "engine/product/processor/Processor.h"
#include "tests/engine/midi/MidiEventList.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Kesh::Testing
{
// The harness clock: 48 kHz and a tempo whose beat is exactly 32768 samples, so that every beat
// position the tests name falls on one sample and sums of positions stay exact.
constexpr double harnessRate = 48000.0;
constexpr int samplesPerBeat = 32768;
constexpr float harnessTempo = 87.890625f; // 2^-15 beats per sample at 48 kHz

inline juce::int64 at (double beats) { return (juce::int64) (beats * samplesPerBeat); }

// One pulse of a product pattern: start and length in beats of a pattern of `beats` beats.
struct Pulse
{
    double start = 0.0;
    double length = 0.5;
    int row = 64;
    float velocity = 0.8f;
    float probability = 1.0f;
};

// A play head that reports whatever the test gives it for the next block (or nothing).
struct ScriptedPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    juce::Optional<PositionInfo> position;
};

// A host transport playing from sample `start` at `bpm`, as a play head reports it.
inline juce::AudioPlayHead::PositionInfo hostPosition (juce::int64 sample, double bpm, bool playing = true)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (bpm);
    info.setIsPlaying (playing);
    info.setTimeInSamples (sample);
    info.setPpqPosition ((double) sample * bpm / (harnessRate * 60.0));
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    return info;
}

// The product processor driven as a host drives it, headless: prepared, then block by block with
// MIDI in and out at absolute sample positions. Every pattern starts empty (one bar of 4/4) and the
// engine clock runs at the harness tempo.
class ProcessorHarness
{
public:
    enum class Edition
    {
        plugin,
        standalone
    };

    explicit ProcessorHarness (Edition edition = Edition::plugin, int blockSizeToUse = 64, int outputChannels = 2)
        : blockSize (blockSizeToUse), channels (outputChannels)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (edition == Edition::plugin ? juce::AudioProcessor::wrapperType_LV2
                                                                                 : juce::AudioProcessor::wrapperType_Undefined);
        processor = std::make_unique<Audio::Plugins::VelorinArp::Processor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        for (int slot = 0; slot < 8; ++slot)
            setPattern (slot, {}, 4, false);
        state().livePatterns.rebuildSlots();
        state().livePatterns.live.transport.bpm.value.store (harnessTempo);

        processor->prepareToPlay (harnessRate, blockSize);
        audio.setSize (channels, blockSize);
        midi = Midi::makeBuffer();
        midi.ensureSize (8192);
    }

    Audio::Plugins::VelorinArp::State& state() { return processor->getStateRef(); }
    Audio::Plugins::VelorinArp::Params& params() { return state().params; }
    Sequencer::LiveSlots& liveSlots() { return *state().livePatterns.live.slots.live; }

    // Replaces a pattern's pulses (rows as the chord map reads them) and recompiles the slots.
    void setPattern (int slot, const std::vector<Pulse>& pulses, int beats = 4, bool rebuild = true)
    {
        auto& pattern = *state().livePatterns.patterns[(size_t) slot];
        pattern.time.bars = { Sequencer::Modifiers::Bar { beats, 4 } };
        pattern.multiply = false;
        auto& list = pattern.sequencer.pulses;
        list.clear();
        for (const auto& p : pulses)
        {
            Sequencer::TimedEvent<Sequencer::NoteEvent> e;
            e.time = { p.start / beats, p.length / beats };
            e.event.noteNum = p.row;
            e.event.velocity = p.velocity;
            e.event.probability = p.probability;
            e.enabled = true;
            list.add (e);
        }
        if (rebuild)
            state().livePatterns.rebuildSlots();
    }

    // Sets a host parameter the way the editor does (message thread).
    static void set (juce::RangedAudioParameter& parameter, float plainValue)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
    }

    // Processes blocks until the song clock reaches `end` (absolute samples), feeding `input`
    // (absolute positions, from `now` on) and collecting the output at absolute positions.
    std::vector<Event> runUntil (juce::int64 end, const std::vector<Event>& input = {})
    {
        std::vector<Event> result;
        size_t next = 0;
        while (now < end)
        {
            const auto n = (int) std::min<juce::int64> (blockSize, end - now);
            midi.clear();
            while (next < input.size() && input[next].position < now + n)
            {
                const auto& e = input[next++];
                midi.addEvent (e.bytes.data(), (int) e.bytes.size(), (int) (e.position - now));
            }
            for (const auto& e : processBlock (n))
                result.push_back ({ (int) (e.position + now), e.bytes });
            now += n;
            if (pumpBetweenBlocks)
                pumpMessages (1);
        }
        all.insert (all.end(), result.begin(), result.end());
        return result;
    }

    // One block of n samples with whatever is in `midi`; positions relative to the block.
    std::vector<Event> processBlock (int n)
    {
        if (beforeBlock)
            beforeBlock (now, n);
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), channels, n);
        processor->processBlock (view, midi);
        return eventsOf (midi);
    }

    int blockSize;
    int channels;
    juce::int64 now = 0;
    bool pumpBetweenBlocks = false;
    // Called before every block with its first absolute sample and length (e.g. to script a play
    // head).
    std::function<void (juce::int64, int)> beforeBlock;
    std::vector<Event> all; // everything runUntil returned
    std::unique_ptr<Audio::Plugins::VelorinArp::Processor> processor;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};

// Only the note messages of a list.
inline std::vector<Event> notesOf (const std::vector<Event>& events)
{
    std::vector<Event> result;
    for (const auto& e : events)
        if (! e.bytes.empty() && Midi::isNoteMessage (e.bytes[0]))
            result.push_back (e);
    return result;
}

// Checks that the notes of a stream pair up: no note-on for a pitch that already sounds, no
// note-off for one that does not, and nothing left sounding at the end.
inline void expectBalanced (const std::vector<Event>& events)
{
    std::map<std::pair<int, int>, int> sounding;
    for (const auto& e : notesOf (events))
    {
        const auto key = std::make_pair (e.bytes[0] & 0x0F, (int) e.bytes[1]);
        const auto isOn = Midi::isNoteOn (e.bytes.data(), (int) e.bytes.size());
        auto& count = sounding[key];
        if (isOn)
            EXPECT_EQ (count, 0) << "note-on of a sounding note " << key.second << " at " << e.position;
        else
            EXPECT_EQ (count, 1) << "note-off of a silent note " << key.second << " at " << e.position;
        count = isOn ? 1 : 0;
    }
    for (const auto& [key, count] : sounding)
        EXPECT_EQ (count, 0) << "note " << key.second << " left sounding";
}
} // namespace Kesh::Testing
