/*
 * Polls a file's modification time with a timer and runs a callback whenever the value differs
 * from the last one.
 */
#include "gui/scheme/FileParser.h"

#include <sys/stat.h>

namespace Kesh::GUI::AssetScheme
{
FileParser::FileParser(const juce::String& pathToWatch, const CallbackFunc& onChangeToUse)
    : path(pathToWatch), onChange(onChangeToUse), timer(5, [this] { tick(); }, true)
{
}

juce::int64 FileParser::getModificationTime(const juce::String& path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(path.toRawUTF8(), &info) != 0)
        return 0;
    return (juce::int64) info.st_mtim.tv_sec * 1000 + (juce::int64) info.st_mtim.tv_nsec / 1000000;
}

void FileParser::tick()
{
    const auto modified = getModificationTime(path);
    if (modified == lastModified)
        return;

    // Stored before the callback, so a save with a new time made while it runs is noticed at the
    // next tick.
    lastModified = modified;
    onChange();
}
} // namespace Kesh::GUI::AssetScheme
