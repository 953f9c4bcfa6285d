#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace Kesh
{
class Reflector;
}

namespace Kesh::Resources
{
// Where a resource's bytes come from.
enum Type : int
{
    None = 0,         // no data
    Binary = 1,       // the embedded file `name` in `nameSpace`
    SharedBinary = 2  // the bytes held in `data` (a user's file)
};

// The namespace of a resource whose bytes were read from a user's file.
constexpr const char* externalFileNamespace = "External File";

// The MIDI-file player's file: a built-in resource or the bytes of a user's file. Message thread
// only; the audio thread never sees a Resource, only the notes compiled from it.
struct Resource
{
    // A view of the bytes; valid while the resource (and its data block) is unchanged.
    struct Bytes
    {
        const void* data = nullptr;
        std::size_t size = 0;
    };

    // The registered bytes of a Binary, the block of a SharedBinary; nothing otherwise (also for a
    // name that is not registered or a SharedBinary without data).
    Bytes getBytes() const;

    // "name"; "type" as "None", "Binary" or "SharedBinary"; "data" as base 64, written only when
    // present. Loading: a missing "name" leaves it; a known "type" text sets the type ("Binary"
    // also sets the namespace "MidiFiles"), anything else leaves type and namespace; a "data" text
    // that decodes to a non-empty block becomes the data with the namespace "External File".
    void reflect(Reflector& reflector);

    // The file name of a built-in resource or the full path of a user's file.
    juce::String name;
    juce::String nameSpace;
    Type type = None;
    std::shared_ptr<juce::MemoryBlock> data;
};

// The text a resource shows: its name (for a user's file, the file-name part of the path) up to
// the first ".", then the part after the first " - " when that is not empty.
// "Chords - 3 Notes - Major.mid" shows as "3 Notes - Major", "/home/me/Song.MID" as "Song".
juce::String getDisplayText(const Resource& resource);

// The stored text of a type and back; false for a text that names no type.
juce::String getTypeText(Type type);
bool typeFromText(const juce::String& text, Type& type);
} // namespace Kesh::Resources
