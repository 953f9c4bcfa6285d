#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The factory presets and sounds, made through the product's own preset classes so that every file
// is exactly what a save of that state writes (with a fixed id, so the archives are reproducible).
// tools/presets/make-factory-content.sh writes the archives into resources/BinaryData.
namespace Kesh::Testing::FactoryContent
{
struct Entry
{
    // Relative path inside the archive, e.g. "Basics/Up.json".
    juce::String path;
    juce::MemoryBlock bytes;
};

// "WELCOME.json" and the arpeggiator presets, in archive order.
std::vector<Entry> makePresets();
// "Basics/Spacey Piano.json" and the synthesiser sounds, in archive order.
std::vector<Entry> makeSounds();

// A zip archive of the entries in the given order, every entry dated 1 Jan 2025 12:00 (local
// fields, so the bytes do not depend on the time zone).
juce::MemoryBlock makeArchive(const std::vector<Entry>& entries);

// The archives' places in the source tree.
juce::File getPresetsArchive();
juce::File getSoundsArchive();
} // namespace Kesh::Testing::FactoryContent
