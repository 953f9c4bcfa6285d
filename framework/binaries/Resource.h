#pragma once

#include <juce_core/juce_core.h>

namespace Kesh::Binaries
{
// The namespaces of the embedded resource tables.
namespace Namespaces
{
constexpr const char* binaryData = "BinaryData"; // fonts, images, layout files, factory archives
constexpr const char* midiFiles = "MidiFiles";   // the MIDI-file player's built-in files
constexpr const char* wavetables = "Wavetables"; // the synthesiser's built-in wavetables
} // namespace Namespaces

// The reference to an embedded file that other objects store and reflect.
struct Resource
{
    juce::String fileName;                        // e.g. "Main.json"
    juce::String nameSpace = Namespaces::binaryData;
};

inline bool operator==(const Resource& a, const Resource& b)
{
    return a.fileName == b.fileName && a.nameSpace == b.nameSpace;
}

inline bool operator!=(const Resource& a, const Resource& b)
{
    return ! (a == b);
}
} // namespace Kesh::Binaries
