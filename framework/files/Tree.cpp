/*
 * Reads a folder from disk into nested nodes. The public constructor starts an empty list of
 * ancestor paths and calls build, which makes a child for each accepted file and each sub-folder
 * through the private constructor; that one calls build again, so the subtree is complete when the
 * outer constructor returns. getFiles later flattens the stored nodes.
 */
#include "framework/files/Tree.h"

#include <algorithm>
#include <filesystem>

namespace Kesh::Files
{
namespace
{
std::string realPathOf(const juce::File& folder)
{
    // With an error code canonical does not throw; on failure the unresolved path stands in.
    std::error_code error;
    const auto path = std::filesystem::canonical(folder.getFullPathName().toStdString(), error);
    return error ? folder.getFullPathName().toStdString() : path.string();
}
} // namespace

Tree::Tree(const juce::File& fileToUse, const juce::String& wildcardToUse, const Filter& filterToUse)
    : file(fileToUse), wildcard(wildcardToUse), filter(filterToUse)
{
    std::vector<std::string> ancestors;
    build(ancestors);
}

Tree::Tree(const juce::File& fileToUse, const juce::String& wildcardToUse, const Filter& filterToUse,
           std::vector<std::string>& ancestors)
    : file(fileToUse), wildcard(wildcardToUse), filter(filterToUse)
{
    build(ancestors);
}

void Tree::build(std::vector<std::string>& ancestors)
{
    // File nodes are built through here too and end at this test, without children.
    if (file == juce::File() || ! file.isDirectory())
        return;

    // A symbolic link to a folder above would make the tree endless; such a folder stays a leaf.
    auto realPath = realPathOf(file);
    if (std::find(ancestors.begin(), ancestors.end(), realPath) != ancestors.end())
        return;

    const auto files = file.findChildFiles(juce::File::findFiles, false, wildcard);
    const auto folders = file.findChildFiles(juce::File::findDirectories, false, "*");
    children.reserve((size_t) (files.size() + folders.size()));

    for (const auto& child : files)
        if (! filter || filter(child))
            children.push_back(Tree(child, wildcard, {}, ancestors));

    // The list holds only the folders now being descended. Popping afterwards lets two sibling
    // links to the same folder both be scanned, since neither is above the other.
    ancestors.push_back(std::move(realPath));
    for (const auto& child : folders)
        children.push_back(Tree(child, wildcard, filter, ancestors));
    ancestors.pop_back();

    // Siblings share their parent path, so this orders by name; names equal but for case keep
    // files before folders.
    std::stable_sort(children.begin(), children.end(), [](const Tree& a, const Tree& b) {
        return a.file.getFullPathName().compareIgnoreCase(b.file.getFullPathName()) < 0;
    });
}

std::vector<juce::File> Tree::getFiles(bool recursive) const
{
    std::vector<juce::File> result;

    for (const auto& child : children)
    {
        if (! child.file.isDirectory())
            result.push_back(child.file);
        else if (recursive)
        {
            auto below = child.getFiles(true);
            result.insert(result.end(), below.begin(), below.end());
        }
    }

    return result;
}
} // namespace Kesh::Files
