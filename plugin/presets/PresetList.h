#pragma once

#include "framework/files/Tree.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace Kesh::Presets
{
class Base;

// The folder tree of a preset class's accepted files below the folder ("*." + extension, each file
// passing the validator for the class). The filter refers to the preset, which must outlive the
// tree. Scans the disk now.
Files::Tree getListTree(Base& preset, const juce::File& folder);

// One preset class's presets in stepping order: the factory folder's, then the user folder's, each
// in its tree's order. A snapshot of the disk taken at construction; it does not follow the disk.
// Message thread only.
class PresetList
{
public:
    struct Entry
    {
        juce::File file;
        // The file's "id" text; empty when it has none.
        juce::String id;
    };

    // Scans both folders now.
    explicit PresetList(Base& owner);

    // The first entry whose id equals the preset's id and whose file name without extension equals
    // its name; -1 when none does.
    int findCurrent() const;

    Base& owner;
    std::vector<Entry> entries;
};
} // namespace Kesh::Presets
