// MIDI files: bytes a user drops on the MIDI-file player, read and compiled the three ways the
// product meets them: the reader and note list, the player loading the file from disk, and the
// player restoring the file's bytes from a saved state.
#include "engine/midiplayer/MidiFileReader.h"
#include "engine/midiplayer/MidiPlayerState.h"
#include "framework/binaries/Registry.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "tests/fuzz/Harness.h"

#include <cmath>

namespace Kesh::Fuzz
{
namespace
{
namespace MidiPlayer = Sequencer::MidiPlayer;

void checkNoteList(const Sequencer::Modifiers::NoteList& list)
{
    const auto bars = list.time.bars.size();
    require(bars >= 1 && bars <= (std::size_t) MidiPlayer::maxBars, "a note list has 1 to maxBars bars");
    for (const auto& note : list.notes)
        require(std::isfinite(note.time.start) && note.time.start >= 0.0 && note.time.length >= 0.0,
                "notes start at a finite beat and have no negative length");
}

juce::File writeScratchFile(const std::uint8_t* data, std::size_t size)
{
    const auto file = getScratchFolder().getChildFile("Dropped.mid");
    require(file.replaceWithData(data, size), "the scratch file is written");
    return file;
}

// The player's saved tree holding the bytes as a user's file, written by the player's own saver.
nlohmann::json savedPlayerTree(const std::uint8_t* data, std::size_t size)
{
    MidiPlayer::State source;
    source.resource.name = "/home/user/Dropped.mid";
    source.resource.nameSpace = Resources::externalFileNamespace;
    source.resource.type = Resources::SharedBinary;
    source.resource.data = std::make_shared<juce::MemoryBlock>(data, size);
    source.active = true;

    Json::Saver saver({ ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose });
    source.reflect(saver);
    return saver.getJson();
}
} // namespace

bool loadMidiFile(const std::uint8_t* data, std::size_t size)
{
    juce::MidiFile file;
    const auto accepted = MidiPlayer::readMidiFile(data, size, file);
    require(accepted || file.getNumTracks() == 0, "a refused file leaves nothing read");
    checkNoteList(*MidiPlayer::makeNoteList(file));

    {
        MidiPlayer::State player;
        const auto taken = player.loadExternalFile(writeScratchFile(data, size));
        require(taken == accepted, "the player takes a dropped file exactly when the reader reads it");
        checkNoteList(*player.noteList);
    }

    {
        MidiPlayer::State player;
        auto tree = savedPlayerTree(data, size);
        Json::Loader loader({ ReflectorBase::instanceMode, ReflectorBase::hostStatePurpose }, tree);
        player.reflect(loader);
        require(player.resource.type == (accepted ? Resources::SharedBinary : Resources::None),
                "a restored player holds the stored file when it is readable, else what it had");
        require(player.resource.type == Resources::None || MidiPlayer::State::isPlayable(player.resource),
                "a restored player is left with a playable file or none");
        checkNoteList(*player.noteList);
    }

    drainMessages();
    return accepted;
}

std::vector<Seed> makeMidiFileSeeds()
{
    std::vector<Seed> seeds;

    // The smallest built-in files of a few kinds, as the product ships them.
    const auto& files = Binaries::getNamespace(Binaries::Namespaces::midiFiles);
    for (const auto* prefix : { "Chords - ", "Scales - ", "Basics - ", "Jazzy - ", "Modern - " })
    {
        const Binaries::BinaryInfo* smallest = nullptr;
        for (const auto& [name, info] : files)
            if (name.startsWith(prefix) && (smallest == nullptr || info.size < smallest->size))
                smallest = &info;
        if (smallest != nullptr)
            seeds.push_back({ "builtin-" + juce::String(prefix).upToFirstOccurrenceOf(" ", false, false).toLowerCase() + ".mid",
                              juce::MemoryBlock(smallest->data, (size_t) smallest->size) });
    }

    // Two tracks, a tempo and a note held past the end without its note-off: what a user's
    // sequencer may export.
    {
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote(480);
        juce::MidiMessageSequence tempo, notes;
        tempo.addEvent(juce::MidiMessage::tempoMetaEvent(500000));
        tempo.addEvent(juce::MidiMessage::timeSignatureMetaEvent(3, 4));
        notes.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 0);
        notes.addEvent(juce::MidiMessage::noteOff(1, 60), 480);
        notes.addEvent(juce::MidiMessage::noteOn(2, 64, (juce::uint8) 90), 480);
        notes.addEvent(juce::MidiMessage::noteOn(1, 67, (juce::uint8) 0), 960);
        notes.addEvent(juce::MidiMessage::controllerEvent(1, 64, 127), 960);
        notes.addEvent(juce::MidiMessage::pitchWheel(1, 9000), 1200);
        notes.addEvent(juce::MidiMessage::noteOn(1, 72, (juce::uint8) 127), 1440);
        notes.updateMatchedPairs();
        midi.addTrack(tempo);
        midi.addTrack(notes);
        juce::MemoryOutputStream out;
        midi.writeTo(out, 1);
        seeds.push_back({ "two-tracks-open-note.mid", out.getMemoryBlock() });
    }
    return seeds;
}
} // namespace Kesh::Fuzz
