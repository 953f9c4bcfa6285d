#pragma once

#include "tests/framework/files/TempFolder.h"
#include "tests/support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace Kesh::Testing
{
// The platform's file dialog is zenity here: while this lives, a stand-in first on PATH takes its
// place. It records its arguments and the folder it was started in (JUCE starts it in the
// dialog's start folder) and answers with the path given to `answer`, or cancels when there is
// none. Message thread only.
class FakeFileDialog
{
public:
    FakeFileDialog() : path(juce::SystemStats::getEnvironmentVariable("PATH", ""))
    {
        const auto script = folder.getChildFile("zenity");
        script.replaceWithText("#!/bin/sh\n"
                               "pwd > \"" + folder.getFullPathName() + "/cwd\"\n"
                               "printf '%s\\n' \"$@\" > \"" + folder.getFullPathName() + "/args.part\"\n"
                               "mv \"" + folder.getFullPathName() + "/args.part\" \"" + folder.getFullPathName() + "/args\"\n"
                               "answer=\"" + folder.getFullPathName() + "/answer\"\n"
                               "[ -s \"$answer\" ] || exit 1\n"
                               "cat \"$answer\"\n",
                               false, false, "\n");
        script.setExecutePermission(true);
        setenv("PATH", (folder.getFullPathName() + ":" + path).toRawUTF8(), 1);
    }

    ~FakeFileDialog()
    {
        setenv("PATH", path.toRawUTF8(), 1);
    }

    FakeFileDialog(const FakeFileDialog&) = delete;
    FakeFileDialog& operator=(const FakeFileDialog&) = delete;

    // Forgets the last dialog; the next one answers with `file`, or cancels when `file` is empty.
    void answer(const juce::File& file = {})
    {
        folder.getChildFile("args").deleteFile();
        folder.getChildFile("answer").deleteFile();
        if (file != juce::File())
            folder.getChildFile("answer").replaceWithText(file.getFullPathName());
    }

    // The dialog ran and its completion has had time to come back.
    bool finished()
    {
        const auto ran = pumpUntil([this] { return folder.getChildFile("args").existsAsFile(); });
        pumpMessages(400);
        return ran;
    }

    juce::StringArray arguments() const { return juce::StringArray::fromLines(folder.getChildFile("args").loadFileAsString()); }
    juce::File startFolder() const { return juce::File(folder.getChildFile("cwd").loadFileAsString().trim()); }

    const TempFolder temp;
    const juce::File folder = temp.folder;

private:
    const juce::String path;
};
} // namespace Kesh::Testing
