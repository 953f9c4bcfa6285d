/*
 * Decides whether a file is a preset of a class and remembers the answer, so a repeated query
 * costs a time and size lookup instead of a parse. The check fills or reuses the slot for that
 * path and class; forget empties it after a write.
 */
#include "plugin/presets/Validator.h"

#include "framework/json/JsonFiles.h"
#include "framework/singleton/Singleton.h"
#include "plugin/presets/Base.h"

#include <typeinfo>

namespace Kesh::Presets::Validation
{
Validator& Validator::getInstance()
{
    return Singleton::getInstance<Validator>();
}

Entry& Validator::getEntry(const juce::File& file, const Base& presetClass)
{
    // typeid on a polymorphic reference gives the dynamic class, so derived presets keep separate
    // verdicts on one file.
    return entries[file.getFullPathName().toStdString()][std::type_index(typeid(presetClass))];
}

bool Validator::check(Entry& entry, const Base& presetClass, const juce::File& file)
{
    const auto modificationTime = file.getLastModificationTime();
    // -1 marks a missing file, which keeps it distinct from an empty one of size 0.
    const auto size = file.existsAsFile() ? file.getSize() : juce::int64(-1);

    if (entry.decided && entry.modificationTime == modificationTime && entry.size == size)
        return entry.valid;

    entry.valid = false;
    // Stores the values read before the parse, so a write during it that alters either one is
    // noticed next time.
    entry.modificationTime = modificationTime;
    entry.size = size;

    if (presetClass.hasFileExtension(file))
        entry.valid = presetClass.validate(Json::loadFromFile(file));

    entry.decided = true;
    return entry.valid;
}

bool Validator::check(const Base& presetClass, const juce::File& file)
{
    return check(getEntry(file, presetClass), presetClass, file);
}

void Validator::forget(const juce::File& file)
{
    entries.erase(file.getFullPathName().toStdString());
}
} // namespace Kesh::Presets::Validation
