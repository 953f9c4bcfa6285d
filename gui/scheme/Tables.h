#pragma once

#include <juce_graphics/juce_graphics.h>

#include <deque>
#include <unordered_map>
#include <utility>

namespace Kesh
{
class Reflector;
}

// The colour and constant tables of an asset scheme. Names are compared exactly (case-sensitive);
// a lookup of an absent name inserts it with its default, so a missing colour paints nothing and a
// missing constant reads 0. Message thread only.
namespace Kesh::GUI::AssetScheme
{
struct NameHash
{
    size_t operator()(const juce::String& name) const noexcept { return (size_t) name.hash(); }
};

class Colors
{
public:
    // The colour stored under the name; an absent name is inserted as transparent black.
    juce::Colour get(const juce::String& name);
    void set(const juce::String& name, juce::Colour colour);

    // One member per colour, {"r", "g", "b", "a"} (bytes: only the low 8 bits of a number count).
    // Loading with `replaceOnLoad` empties the table first and reads every member; without it only
    // names already present are updated.
    void reflect(Reflector& reflector);

    bool replaceOnLoad = true;
    std::unordered_map<juce::String, juce::Colour, NameHash> map;
};

class Constants
{
public:
    // The value stored under the name; an absent name is appended with 0. The reference stays
    // valid for the table's life (entries are never removed and do not move).
    double& get(const juce::String& name);
    void set(const juce::String& name, double value);

    // One member per constant, {"value": number}. Loading empties the list and appends each
    // member in file order.
    void reflect(Reflector& reflector);

    // In insertion order.
    std::deque<std::pair<juce::String, double>> list;
};
} // namespace Kesh::GUI::AssetScheme
