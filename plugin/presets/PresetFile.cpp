/*
 * Builds all the bytes in memory before calling the file writer, so a document that can't become
 * text fails before the target is touched.
 */
#include "plugin/presets/PresetFile.h"

#include "framework/files/TextFile.h"
#include "framework/json/JsonFiles.h"

namespace Kesh::Presets::PresetFile
{
juce::MemoryBlock toBytes(const nlohmann::json& json)
{
    const auto text = Json::toFileText(json);
    juce::MemoryBlock bytes(text.toRawUTF8(), text.getNumBytesAsUTF8());
    // Appends the literal's own terminator, which is the zero byte; getNumBytesAsUTF8 did not
    // count one.
    bytes.append("", 1);
    return bytes;
}

bool write(const juce::File& file, const nlohmann::json& json)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    juce::MemoryBlock bytes;
    try
    {
        bytes = toBytes(json);
    }
    catch (const nlohmann::json::exception&)
    {
        return false;
    }

    return Files::writeFile(file, bytes.getData(), bytes.getSize());
}
} // namespace Kesh::Presets::PresetFile
