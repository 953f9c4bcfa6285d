#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <string>
#include <typeindex>

namespace Kesh::Presets
{
class Base;
}

namespace Kesh::Presets::Validation
{
// The cached verdict on one file for one preset class. It stays valid while the file keeps the
// modification time and size it had when it was judged.
struct Entry
{
    bool valid = false;
    bool decided = false;
    juce::Time modificationTime;
    juce::int64 size = -1;
};

// The process-wide cache of which files are presets of which class, so that folder scans and menus
// parse each file once. Keyed by the exact path and the preset's class: a file is judged again when
// it changes on disk (time or size) or when a save through the preset machinery forgets it.
// Message thread only; the map takes no lock.
class Validator
{
public:
    static Validator& getInstance();

    // The entry of this path and class, created undecided on first use.
    Entry& getEntry(const juce::File& file, const Base& presetClass);

    // The entry's verdict, decided now when it is undecided or the file changed since: the file's
    // extension (without its point) must equal the class's exactly and its parsed content must
    // pass the class's validate.
    bool check(Entry& entry, const Base& presetClass, const juce::File& file);
    bool check(const Base& presetClass, const juce::File& file);

    // Drops every class's verdict on the path (after the file was written).
    void forget(const juce::File& file);

private:
    // Path first, so that forgetting a path reaches every class's verdict on it.
    std::map<std::string, std::map<std::type_index, Entry>> entries;
};
} // namespace Kesh::Presets::Validation
