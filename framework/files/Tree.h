#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace Kesh::Files
{
// A snapshot of a folder: its files matching a pattern and all of its sub-folders, recursively, each
// level sorted by name without regard to case (files and folders interleaved). Built once, in the
// constructor, from the disk as it is then; build a new one for the current state. A value type: a
// copy is deep. A node does not know whether it is a file or a folder; ask the file system.
class Tree
{
public:
    using Filter = std::function<bool(const juce::File&)>;

    // Scans the disk synchronously on the calling thread (any thread but the audio thread).
    // wildcard is the pattern files must match (e.g. "*.json"); filter, when set, is a further test
    // a file must pass. Sub-folders are always kept, never tested with the filter.
    Tree(const juce::File& file, const juce::String& wildcard, const Filter& filter = {});

    // The files in tree order. recursive: each existing folder's files in place of the folder, depth
    // first. Otherwise only the direct children that are not existing folders. The folder test is
    // made on the disk now, not remembered from construction.
    std::vector<juce::File> getFiles(bool recursive) const;

    juce::File file;
    juce::String wildcard;
    Filter filter;
    std::vector<Tree> children;

private:
    // ancestors: the real paths of the folders above, so that a link back up is not followed forever.
    Tree(const juce::File& file, const juce::String& wildcard, const Filter& filter, std::vector<std::string>& ancestors);

    void build(std::vector<std::string>& ancestors);
};
} // namespace Kesh::Files
