/*
 * Turns a MIDI file, chosen by the user or restored from saved state, into the note list and slot
 * that the player sounds. A user's file is checked and then handed to setResource, which itself
 * checks nothing; reflect does its own check after loading and falls back to the earlier resource.
 * Both routes end in loadNoteList, which replaces the list and slot and then calls the
 * broadcaster.
 */
#include "engine/midiplayer/MidiPlayerState.h"

#include "engine/midiplayer/MidiFileReader.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "framework/reflection/Reflector.h"

namespace Kesh::Sequencer::MidiPlayer
{
namespace
{
bool hasMidiExtension(const juce::File& file)
{
    const auto extension = file.getFileExtension();
    return extension.equalsIgnoreCase(".mid") || extension.equalsIgnoreCase(".midi");
}
} // namespace

State::State() : noteList(std::make_unique<Modifiers::NoteList>())
{
    slot.clip.child = std::make_unique<Modifiers::ModRef>(noteList.get());
}

bool State::loadExternalFile(const juce::String& path)
{
    return loadExternalFile(juce::File::createFileWithoutCheckingPath(path));
}

bool State::loadExternalFile(const juce::File& file)
{
    // Extension and size are tested before the read, so that an oversized file is not pulled into
    // memory.
    if (! hasMidiExtension(file) || ! file.existsAsFile() || file.getSize() > (juce::int64) maxFileSize)
        return false;

    auto bytes = std::make_shared<juce::MemoryBlock>();
    if (! file.loadFileAsData(*bytes))
        return false;

    Resources::Resource loaded;
    loaded.name = file.getFullPathName();
    loaded.nameSpace = Resources::externalFileNamespace;
    loaded.type = Resources::SharedBinary;
    loaded.data = std::move(bytes);
    // This parse only accepts or refuses the file; loadNoteList parses the bytes again for the
    // notes.
    if (! isPlayable(loaded))
        return false;

    setResource(std::move(loaded));
    return true;
}

void State::setResource(Resources::Resource newResource)
{
    resource = std::move(newResource);
    loadNoteList(*this);
}

void State::reflect(Reflector& reflector)
{
    if (! reflector.isLoading())
    {
        reflector.addChild("Resource", resource);
        Reflector::addValue(reflector, "playing", playing);
        Reflector::addValue(reflector, "active", active);
        return;
    }

    // The copy shares the data block by pointer. Loading installs a new block instead of writing
    // into the old one, so the earlier bytes survive here.
    auto previous = resource;
    reflector.addChild("Resource", resource);
    Reflector::addValue(reflector, "playing", playing);
    Reflector::addValue(reflector, "active", active);

    if (resource.type != Resources::None && ! isPlayable(resource))
        resource = std::move(previous);
    loadNoteList(*this);
}

bool State::isPlayable(const Resources::Resource& resource)
{
    const auto bytes = resource.getBytes();
    juce::MidiFile file;
    return readMidiFile(bytes.data, bytes.size, file);
}

void loadNoteList(State& state)
{
    const auto bytes = state.resource.getBytes();
    juce::MidiFile file;
    readMidiFile(bytes.data, bytes.size, file);

    // The slot must stop referring to the old list before that list goes.
    auto fresh = makeNoteList(file);
    state.slot.clip.child = std::make_unique<Modifiers::ModRef>(fresh.get());
    state.noteList = std::move(fresh);

    // Has to come before the broadcast, because the listener passes the slot on as it then stands.
    Modifiers::applySwing(state.slot, SwingSettings { 0.5, 1.0 });
    state.broadcaster.call();
}
} // namespace Kesh::Sequencer::MidiPlayer
