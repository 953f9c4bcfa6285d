/*
 * Checks that the URL of a local file opens as a readable stream and that an unusable URL gives a
 * null pointer instead.
 */
#include "framework/files/InputStreams.h"
#include "tests/framework/files/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
TEST(CreateInputStream, OpensALocalFileNamedByAUrl)
{
    Kesh::Testing::TempFolder temp;
    // The space in the name has to survive the conversion to a URL and back.
    const auto file = temp.makeFile("My Preset.json", "{\"a\":1}");

    auto stream = Kesh::Files::createInputStream(juce::URL(file));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->readEntireStreamAsString(), "{\"a\":1}");
}

TEST(CreateInputStream, GivesNothingWhenTheUrlCannotBeOpened)
{
    Kesh::Testing::TempFolder temp;
    EXPECT_EQ(Kesh::Files::createInputStream(juce::URL(temp / "missing.json")), nullptr);
    EXPECT_EQ(Kesh::Files::createInputStream(juce::URL()), nullptr);
}
} // namespace
