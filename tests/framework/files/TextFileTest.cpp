/*
 * Checks that writing a text file either replaces the whole content or reports failure and leaves
 * what was there. Results are compared as raw bytes, and the folder's entries are counted to find
 * leftovers of a write. Failures are provoked by a process-wide file-size limit and by targets
 * that can't be files.
 */
#include "framework/files/TextFile.h"
#include "tests/framework/files/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
using Kesh::Files::writeTextFile;

juce::MemoryBlock bytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}

// The byte count leaves out the terminating zero, which must not appear in the file either.
juce::MemoryBlock utf8Of(const juce::String& text)
{
    return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8());
}

TEST(WriteTextFile, ReplacesTheWholeFileWithTheExactUtf8Bytes)
{
    Kesh::Testing::TempFolder temp;
    // 2500 old bytes against 15 new ones: a write that didn't shorten the file would leave a
    // visible tail.
    const auto file = temp.makeFile("notes.txt", juce::String::repeatedString("old content that is long ", 100));

    // Non-ASCII text, mixed line endings: written as UTF-8, no byte-order mark, endings untouched.
    const auto text = juce::String::fromUTF8("caf\xc3\xa9\r\nline\nend");
    ASSERT_TRUE(writeTextFile(file, text));

    EXPECT_EQ(bytesOf(file), utf8Of(text));
    EXPECT_EQ(temp.folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1) << "no temporary file left behind";

    ASSERT_TRUE(writeTextFile(file, {}));
    EXPECT_EQ(file.getSize(), 0);
}

TEST(WriteTextFile, CreatesMissingFolders)
{
    Kesh::Testing::TempFolder temp;
    const auto file = temp / "a/b/c/Velorin-arp.txt";

    ASSERT_TRUE(writeTextFile(file, "log"));
    EXPECT_EQ(file.loadFileAsString(), "log");
}

TEST(WriteTextFile, AFailedWriteKeepsTheOldFileAndReportsFailure)
{
    Kesh::Testing::TempFolder temp;
    const auto oldText = juce::String("the user's file");
    const auto file = temp.makeFile("preset.json", oldText);

    // A file-size limit makes the write fail half-way, which even root cannot bypass.
    rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default this signal ends the process; while it is ignored, the write call returns an
    // error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // The old file was written before the limit, and the 9000 new bytes can't fit in 8. Lowering
    // just the soft limit allows it to be raised again without privileges.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    const auto written = writeTextFile(file, juce::String::repeatedString("new text ", 1000));

    // Both settings hold for the whole process, so they are restored before any expectation may
    // print. The limit goes first, while the signal is still ignored.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(file.loadFileAsString(), oldText);
    EXPECT_EQ(temp.folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1) << "no temporary file left behind";
}

TEST(WriteTextFile, ReportsFailureWhenTheTargetCannotBeAFile)
{
    Kesh::Testing::TempFolder temp;
    const auto folder = temp.makeFolder("folder");
    temp.makeFile("folder/inside.txt", "kept");
    temp.makeFile("blocker", "a file where a folder should be");

    EXPECT_FALSE(writeTextFile(folder, "text")) << "a folder is never replaced";
    EXPECT_EQ(temp.folder.getChildFile("folder/inside.txt").loadFileAsString(), "kept");

    // The parent path runs through a plain file, so no folder can be made there.
    EXPECT_FALSE(writeTextFile(temp / "blocker/file.txt", "text")) << "the parent folder cannot be created";
    EXPECT_FALSE(writeTextFile(juce::File(), "text"));
}
} // namespace
