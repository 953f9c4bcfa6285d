#include "plugin/presets/PresetFile.h"

#include "framework/json/JsonFiles.h"

#include <cstdio>

namespace Kesh::Presets::PresetFile
{
juce::MemoryBlock toBytes(const nlohmann::json& json)
{
    const auto text = Json::toFileText(json);
    juce::MemoryBlock bytes(text.toRawUTF8(), text.getNumBytesAsUTF8());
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

    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return false;

    // Hidden and with an extension no preset class uses, so that no folder scan lists a
    // half-written file or one left behind by a crash. Removed by the temporary file unless the
    // rename took it.
    juce::TemporaryFile temporary(file, file.getSiblingFile("." + file.getFileName() + "-" + juce::Uuid().toString() + ".tmp"));

    {
        juce::FileOutputStream stream(temporary.getFile(), 16384);
        if (! stream.openedOk())
            return false;

        const auto wrote = stream.write(bytes.getData(), bytes.getSize());
        stream.flush();
        if (! wrote || stream.getStatus().failed())
            return false;
    }

    // A short write when the buffer is flushed is not always reported; the size tells.
    if (temporary.getFile().getSize() != (juce::int64) bytes.getSize())
        return false;

    // rename() replaces the target in one step; juce::File's move deletes the target first.
    return std::rename(temporary.getFile().getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0;
}
} // namespace Kesh::Presets::PresetFile
