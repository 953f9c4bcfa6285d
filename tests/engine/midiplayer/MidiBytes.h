#pragma once

#include "engine/midiplayer/MidiPlayerState.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <initializer_list>
#include <vector>

namespace Kesh::Testing
{
// One MIDI event of a test file, timed in beats.
struct FileEvent
{
    double beat;
    juce::MidiMessage message;
};

inline FileEvent fileOn(double beat, int note, int velocity = 100, int channel = 1)
{
    return { beat, juce::MidiMessage::noteOn(channel, note, (juce::uint8) velocity) };
}

inline FileEvent fileOff(double beat, int note, int channel = 1)
{
    return { beat, juce::MidiMessage::noteOff(channel, note) };
}

// A standard MIDI file with one track per list (JUCE ends each track at its last event).
inline juce::MemoryBlock midiBytes(const std::vector<std::vector<FileEvent>>& tracks, int ticksPerBeat = 960)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote(ticksPerBeat);
    for (const auto& events : tracks)
    {
        juce::MidiMessageSequence sequence;
        for (const auto& e : events)
        {
            auto message = e.message;
            message.setTimeStamp(e.beat * ticksPerBeat);
            sequence.addEvent(message);
        }
        file.addTrack(sequence);
    }
    juce::MemoryOutputStream out;
    file.writeTo(out);
    return out.getMemoryBlock();
}

// A folder of its own for the files one test writes, removed with it.
struct TestFolder
{
    TestFolder() { folder.createDirectory(); }
    ~TestFolder() { folder.deleteRecursively(); }

    juce::File write(const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        auto file = folder.getChildFile(name);
        file.replaceWithData(bytes.getData(), bytes.getSize());
        return file;
    }

    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getChildFile("midiplayer-test-" + juce::Uuid().toString());
};

// The player state saved as the host state saves it (instance mode).
inline nlohmann::json savedState(Sequencer::MidiPlayer::State& state)
{
    Json::Saver saver({ ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose });
    state.reflect(saver);
    return saver.getJson();
}

inline void loadState(Sequencer::MidiPlayer::State& state, nlohmann::json document)
{
    Json::Loader loader({ ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose }, document);
    state.reflect(loader);
}
} // namespace Kesh::Testing
