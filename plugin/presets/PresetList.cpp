/*
 * Collects a class's presets by scanning two folders through the validator, then locates the owner
 * among them. Ids are read once, at construction, so findCurrent needs no disk access and compares
 * them with the owner's present id and name.
 */
#include "plugin/presets/PresetList.h"

#include "framework/json/JsonFiles.h"
#include "plugin/presets/Base.h"
#include "plugin/presets/Validator.h"

namespace Kesh::Presets
{
Files::Tree getListTree(Base& preset, const juce::File& folder)
{
    return Files::Tree(folder, "*." + preset.getFileExtension(), [&preset](const juce::File& file) {
        return Validation::Validator::getInstance().check(preset, file);
    });
}

PresetList::PresetList(Base& ownerToUse) : owner(ownerToUse)
{
    auto files = getListTree(owner, owner.getFactoryFolder()).getFiles(true);
    const auto userFiles = getListTree(owner, owner.getUserFolder()).getFiles(true);
    files.insert(files.end(), userFiles.begin(), userFiles.end());

    for (const auto& file : files)
    {
        // The tree's filter has already asked this, so the cache answers without a parse unless
        // the file changed in between.
        if (! Validation::Validator::getInstance().check(owner, file))
            continue;

        Entry entry { file, {} };
        const auto json = Json::loadFromFile(file);
        if (json.is_object())
            if (const auto member = json.find("id"); member != json.end() && member->is_string())
                entry.id = juce::String::fromUTF8(member->get_ref<const std::string&>().c_str());
        entries.push_back(std::move(entry));
    }
}

int PresetList::findCurrent() const
{
    // A copied file keeps its id, and both folders can hold the same name, so neither test
    // suffices alone. If both match twice, the factory entry wins, being listed first.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == owner.id && entries[i].file.getFileNameWithoutExtension() == owner.name)
            return (int) i;
    return -1;
}
} // namespace Kesh::Presets
