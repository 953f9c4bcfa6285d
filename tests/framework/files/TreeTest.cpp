/*
 * Checks the file tree, which scans a folder when it is constructed and keeps the result as nested
 * nodes. Each test lays out files in a temporary folder, builds a tree, and compares its direct
 * children and its flat file lists with the expected names. A wildcard and an optional filter
 * narrow the files but leave the folders in place. Changes on disk after construction and links
 * that lead back to an outer folder are covered too.
 */
#include "framework/files/Tree.h"
#include "tests/framework/files/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
using Kesh::Files::Tree;

// Paths relative to the temporary folder, for readable comparisons.
std::vector<juce::String> relative(const std::vector<juce::File>& files, const juce::File& root)
{
    std::vector<juce::String> names;
    for (const auto& f : files)
        names.push_back(f.getRelativePathFrom(root));
    return names;
}

// Direct children only, so folders show up here even when they add nothing to the flat file lists.
std::vector<juce::String> childNames(const Tree& node)
{
    std::vector<juce::String> names;
    for (const auto& child : node.children)
        names.push_back(child.file.getFileName());
    return names;
}

using Names = std::vector<juce::String>;

TEST(FileTree, ListsEachLevelByNameWithoutRegardToCaseFoldersAmongFiles)
{
    Kesh::Testing::TempFolder temp;
    temp.makeFile("b.json");
    temp.makeFile("A.json");
    temp.makeFile("a/x.json");
    temp.makeFile("notes.txt");
    temp.makeFile(".hidden.json");

    const Tree tree(temp.folder, "*.json");

    // Ignoring case, "a" sorts before "A.json" because it is the shorter prefix. The wildcard
    // drops notes.txt but not the hidden file.
    EXPECT_EQ(childNames(tree), (Names { ".hidden.json", "a", "A.json", "b.json" }));
    // In the recursive list the files of a folder take the folder's own place in the order, so
    // a/x.json comes before A.json.
    EXPECT_EQ(relative(tree.getFiles(true), temp.folder), (Names { ".hidden.json", "a/x.json", "A.json", "b.json" }));
    EXPECT_EQ(relative(tree.getFiles(false), temp.folder), (Names { ".hidden.json", "A.json", "b.json" }));
}

TEST(FileTree, FilterSelectsFilesAtEveryLevelButNeverRemovesFolders)
{
    Kesh::Testing::TempFolder temp;
    temp.makeFile("keep.json");
    temp.makeFile("drop.json");
    temp.makeFile("drop/deep/keep2.json");
    temp.makeFile("drop/deep/drop3.json");
    temp.makeFolder("empty");
    temp.makeFile("other/readme.txt");

    // The filter also rejects the name of the folder "drop", yet that folder stays and keep2.json
    // below it is found.
    const Tree tree(temp.folder, "*.json", [](const juce::File& f) { return ! f.getFileName().startsWith("drop"); });

    EXPECT_EQ(childNames(tree), (Names { "drop", "empty", "keep.json", "other" }));
    EXPECT_EQ(relative(tree.getFiles(true), temp.folder), (Names { "drop/deep/keep2.json", "keep.json" }));

    // Indices follow the sorted order checked above: 0 is drop, 1 empty, 2 keep.json, 3 other.
    const auto& empty = tree.children[1];
    EXPECT_TRUE(empty.children.empty());
    EXPECT_TRUE(tree.children[3].children.empty()) << "a folder without matching files stays, with no children";
    // This node is drop/deep: the wildcard is handed down to subfolders. Its first child is the
    // file keep2.json.
    EXPECT_EQ(tree.children[0].children[0].wildcard, "*.json");
    EXPECT_TRUE(tree.children[0].children[0].children[0].filter == nullptr) << "files carry no filter";
}

TEST(FileTree, IsASnapshotOfTheDiskAtConstruction)
{
    Kesh::Testing::TempFolder temp;
    const auto gone = temp.makeFile("gone.json");
    const auto folder = temp.makeFolder("folder");
    temp.makeFile("folder/inner.json");

    const Tree tree(temp.folder, "*.json");
    // Copied before the disk changes, so the copy has to carry the scanned nodes itself.
    const auto copy = tree;
    gone.deleteFile();
    folder.deleteRecursively();
    temp.makeFile("new.json");

    // A deleted file is still listed; a deleted folder now reads as a plain entry.
    EXPECT_EQ(relative(tree.getFiles(false), temp.folder), (Names { "folder", "gone.json" }));
    // Even the recursive list gives the folder itself instead of folder/inner.json, and new.json,
    // made after the scan, doesn't appear.
    EXPECT_EQ(relative(copy.getFiles(true), temp.folder), (Names { "folder", "gone.json" }));
}

TEST(FileTree, MissingOrEmptyPathsGiveNoChildren)
{
    Kesh::Testing::TempFolder temp;
    for (const auto& path : { temp / "missing", juce::File() })
    {
        const Tree tree(path, "*.json");
        EXPECT_TRUE(tree.children.empty());
        EXPECT_TRUE(tree.getFiles(true).empty());
        EXPECT_TRUE(tree.getFiles(false).empty());
    }
}

TEST(FileTree, ALinkBackToAnOuterFolderDoesNotRecurseForever)
{
    Kesh::Testing::TempFolder temp;
    temp.makeFile("presets/a.json");
    // The link lies inside the folder it points to, so following it would find presets/loop/loop
    // and so on without end.
    ASSERT_EQ(symlink(temp.folder.getChildFile("presets").getFullPathName().toRawUTF8(),
                      temp.folder.getChildFile("presets/loop").getFullPathName().toRawUTF8()), 0);

    const Tree tree(temp.folder.getChildFile("presets"), "*.json");

    EXPECT_EQ(childNames(tree), (Names { "a.json", "loop" }));
    EXPECT_EQ(relative(tree.getFiles(true), temp.folder), (Names { "presets/a.json" }));
}
} // namespace
