#pragma once

#include "tests/framework/files/TempFolder.h"
#include "tests/support/MessageLoop.h"

#include <cstdlib>
#include <string>

namespace Kesh::Testing
{
// A stand-in for the desktop's URL opener, first on PATH while it lives, that appends each address
// it is given to a file: links are then seen to leave through the framework's browser service.
struct RecordingOpener
{
    RecordingOpener()
    {
        const auto log = (temp / "opened.txt").getFullPathName();
        const auto script = temp.makeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + log + "\"\n");
        script.setExecutePermission(true);
        const auto* path = std::getenv("PATH");
        previousPath = path != nullptr ? path : "";
        setenv("PATH", (script.getParentDirectory().getFullPathName() + ":" + juce::String(previousPath)).toRawUTF8(), 1);
    }

    ~RecordingOpener() { setenv("PATH", previousPath.c_str(), 1); }

    // The addresses opened so far, once there are `expected` of them (or the wait ran out). Each
    // opener runs detached, so their order is not guaranteed.
    juce::StringArray opened(int expected) const
    {
        juce::StringArray lines;
        pumpUntil([&] {
            lines.clear();
            (temp / "opened.txt").readLines(lines);
            lines.removeEmptyStrings();
            return lines.size() >= expected;
        });
        return lines;
    }

    TempFolder temp;
    std::string previousPath;
};
} // namespace Kesh::Testing
