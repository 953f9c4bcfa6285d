#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/events/TimerCallback.h"

#include <juce_core/juce_core.h>

namespace Kesh::GUI::AssetScheme
{
// Watches one developer-folder file: five times a second (and once at construction) it reads the
// file's modification time and runs `onChange` when it differs from the last one seen, so a saved
// copy is picked up within 200 ms. A deleted file counts as one more change. Message thread only.
class FileParser
{
public:
    FileParser(const juce::String& path, const CallbackFunc& onChange);

    FileParser(const FileParser&) = delete;
    FileParser& operator=(const FileParser&) = delete;

    // Milliseconds, from the file status to the nanosecond (JUCE's own reading keeps whole
    // seconds, which would miss two saves within one second); 0 for an empty path or a file whose
    // status cannot be read.
    static juce::int64 getModificationTime(const juce::String& path);

    void tick();

    juce::String path;
    CallbackFunc onChange;
    juce::int64 lastModified = 0;
    // Declared last: its first tick runs during construction and reads the members above.
    Events::TimerCallback timer;
};
} // namespace Kesh::GUI::AssetScheme
