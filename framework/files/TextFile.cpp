#include "framework/files/TextFile.h"

#include <cstdio>

namespace Kesh::Files
{
bool writeTextFile(const juce::File& file, const juce::String& text)
{
    return writeFile(file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool writeFile(const juce::File& file, const void* data, size_t numBytes)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return false;

    // Hidden and with an extension of its own, so that no folder scan (the preset lists match the
    // extension) ever takes a half-written file, or one left by a crash, for a real one.
    const auto temporaryName = "." + file.getFileName() + "-" + juce::Uuid().toString() + ".tmp";
    juce::TemporaryFile temporary(file, file.getSiblingFile(temporaryName));

    {
        juce::FileOutputStream stream(temporary.getFile(), 32768);
        if (! stream.openedOk())
            return false;

        const auto wrote = numBytes == 0 || stream.write(data, numBytes);
        stream.flush();
        if (! wrote || stream.getStatus().failed())
            return false;
    }

    // The stream does not report a short write when it flushes its buffer; the size does.
    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return false;

    // rename() replaces the target atomically; juce::File's move would delete the target first.
    return std::rename(temporary.getFile().getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0;
}
} // namespace Kesh::Files
