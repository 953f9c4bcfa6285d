#pragma once

#include "gui/scheme/Tables.h"

#include <juce_graphics/juce_graphics.h>

#include <unordered_map>

namespace Kesh
{
class Reflector;
}

// The layout table: every element of the editor as a rectangle in its parent element's units.
// Message thread only.
namespace Kesh::GUI::Dimensions
{
// Parent chains longer than this are cut: the shipped layout nests three deep, and a hand-edited
// developer copy (a cycle, a runaway chain) must not recurse without end.
constexpr int maxParentDepth = 16;

struct Entry
{
    // The parent element's name; empty for a root.
    juce::String parent;
    // A placement word ("center", "topLeft", ...); empty or unknown means stretch.
    juce::String placement;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // Set by resolveParents: the parent entry's width (divisor of x and width) and height (divisor
    // of y and height); null when the entry has no usable parent.
    const int* parentWidth = nullptr;
    const int* parentHeight = nullptr;

    // "parent", "x", "y", "width", "height", "placement".
    void reflect(Reflector& reflector);

    // The rectangle as fractions of the parent's size. A fraction whose divisor is missing or zero
    // is 1, so an element without a usable parent lands just outside its holder.
    juce::Rectangle<float> getRelativeBounds() const;
    // The juce::RectanglePlacement flags of the placement word.
    int getPlacementFlags() const;
};

// The juce::RectanglePlacement flags of a placement word: the nine named alignments, stretch (64)
// for "stretch", the empty word and any other text.
int getPlacementFlags(const juce::String& word);

class Container
{
public:
    // The entry of that name; an absent name is inserted as an empty entry. Entries are never
    // removed and do not move when the table grows, so links between them stay valid.
    Entry& get(const juce::String& name);

    // Loading empties the table, then reads one entry per member; saving writes one per entry.
    void reflect(Reflector& reflector);

    // Links every entry to its parent (resolveParents), inserting parents that are named but absent.
    void resolveAllParents();

    std::unordered_map<juce::String, Entry, AssetScheme::NameHash> map;
};

// Links the entry to its parent entry, inserting an empty one when the name is absent. No links
// when the entry has no parent, or when its chain of parents is longer than maxParentDepth (which
// every cycle is).
void resolveParents(Entry& entry, Container& container);
} // namespace Kesh::GUI::Dimensions
