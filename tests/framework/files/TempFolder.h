#pragma once

#include <juce_core/juce_core.h>

namespace Kesh::Testing
{
// A fresh empty folder for one test (unique across the processes that run tests in parallel), removed with everything in it when the test ends.
struct TempFolder
{
    TempFolder()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("kesh-files-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively(); }

    juce::File operator/(const juce::String& relativePath) const { return folder.getChildFile(relativePath); }

    // Creates a file with parent folders and the given content.
    juce::File makeFile(const juce::String& relativePath, const juce::String& content = {}) const
    {
        auto file = folder.getChildFile(relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(content, false, false, nullptr); // line endings as given
        return file;
    }

    juce::File makeFolder(const juce::String& relativePath) const
    {
        auto file = folder.getChildFile(relativePath);
        file.createDirectory();
        return file;
    }

    juce::File folder;
};
} // namespace Kesh::Testing
