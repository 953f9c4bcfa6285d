/*
 * Checks how JSON documents go to disk and come back. Saving is held to the exact bytes:
 * indentation, key order, encoding and the missing final line break. Loading turns whatever isn't
 * a single valid value, or is nested too deeply, into null, so callers test the result with
 * hasContent instead of catching exceptions. The closing tests join files with the reflection
 * saver and loader. Every test works in its own temporary folder.
 */
#include "framework/json/JsonFiles.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "tests/framework/reflection/EveryAdapter.h"

#include <gtest/gtest.h>

using namespace Kesh;

namespace
{
class JsonFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This call only picks an unused name and creates nothing, so a folder can be made under
        // it.
        folder = juce::File::createTempFile("json-files");
        ASSERT_TRUE(folder.createDirectory().wasOk());
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File file(const char* name) const { return folder.getChildFile(name); }

    // Raw bytes, since loading as text would decode the content and could hide a byte-order mark.
    static juce::MemoryBlock bytesOf(const juce::File& f)
    {
        juce::MemoryBlock bytes;
        f.loadFileAsData(bytes);
        return bytes;
    }

    juce::File folder;
};

TEST_F(JsonFiles, savedFileIsIndentedByFourSpacesWithSortedKeysAndNoTrailingLineBreak)
{
    auto document = nlohmann::json::object();
    // A list of pairs that begin with a string becomes an object, while the inner list, which
    // begins with true, becomes an array.
    document["b"] = { { "list", { true, 2.5, nullptr } }, { "name", "x" } };
    document["a"] = 1;
    document["c"] = nlohmann::json::object();
    const auto target = file("sub/folder/file.json"); // missing folders are created
    ASSERT_TRUE(Json::saveToFile(document, target));

    const std::string expected = "{\n"
                                 "    \"a\": 1,\n"
                                 "    \"b\": {\n"
                                 "        \"list\": [\n"
                                 "            true,\n"
                                 "            2.5,\n"
                                 "            null\n"
                                 "        ],\n"
                                 "        \"name\": \"x\"\n"
                                 "    },\n"
                                 "    \"c\": {}\n"
                                 "}";
    EXPECT_EQ(bytesOf(target), juce::MemoryBlock(expected.data(), expected.size()));
}

TEST_F(JsonFiles, nonAsciiTextIsWrittenAsUtf8AndReadBack)
{
    const std::string text = "Gr\xc3\xbc\xc3\x9f \xe2\x99\xaf";
    const auto target = file("utf8.json");
    ASSERT_TRUE(Json::saveToFile(nlohmann::json { { "t", text } }, target));
    const std::string expected = "{\n    \"t\": \"" + text + "\"\n}";
    EXPECT_EQ(bytesOf(target), juce::MemoryBlock(expected.data(), expected.size()));
    EXPECT_EQ(Json::loadFromFile(target)["t"], text);
}

TEST_F(JsonFiles, savingReplacesTheWholeFile)
{
    const auto target = file("replace.json");
    ASSERT_TRUE(Json::saveToFile(nlohmann::json { { "long", std::string(200, 'x') } }, target));
    // The second document is much shorter, so bytes left from the first would follow its closing
    // brace.
    ASSERT_TRUE(Json::saveToFile(nlohmann::json { { "s", 1 } }, target));
    EXPECT_EQ(target.loadFileAsString(), "{\n    \"s\": 1\n}");
}

TEST_F(JsonFiles, textThatIsNotOneJsonValueLoadsAsNull)
{
    // Besides broken text these are two values in a row, a comment, a comma before the closing
    // brace and bytes that aren't UTF-8; none of them is tolerated.
    const char* texts[] = { "", "{", "not json", "{} {}", "// comment\n{}", "{\"a\":1,}", "\xff\xfe" };
    for (const auto* text : texts)
    {
        const auto target = file("bad.json");
        target.deleteFile();
        // JUCE treats replacing a file with zero bytes as deleting it, so the empty file has to be
        // created explicitly.
        ASSERT_TRUE(strlen(text) == 0 ? target.create().wasOk() : target.replaceWithData(text, strlen(text)));
        ASSERT_TRUE(target.existsAsFile());
        // Starts with content to show that a failed load overwrites the document with null instead
        // of leaving the old value.
        nlohmann::json document = { { "stale", true } };
        EXPECT_NO_THROW(Json::loadFromFile(document, target)) << text;
        EXPECT_TRUE(document.is_null()) << text;
        EXPECT_FALSE(Json::hasContent(document));
    }

    nlohmann::json missing = 5;
    Json::loadFromFile(missing, file("missing.json"));
    EXPECT_TRUE(missing.is_null());

    // A path that exists but is a folder is handled like a missing file.
    nlohmann::json fromFolder = 5;
    Json::loadFromFile(fromFolder, folder);
    EXPECT_TRUE(fromFolder.is_null());
}

// `depth` levels of objects and arrays in turn around one number.
std::string nested(int depth)
{
    std::string open, close;
    for (int level = 0; level < depth; ++level)
    {
        // Even levels are objects and odd ones arrays, and closing marks go in front so that they
        // mirror the opening ones: a depth of 3 gives {"k": [{"k": 1}]}.
        open += level % 2 == 0 ? "{\"k\": " : "[";
        close.insert(0, level % 2 == 0 ? "}" : "]");
    }
    return open + "1" + close;
}

TEST_F(JsonFiles, textNestedDeeperThanTheLimitIsRefusedByEveryLoader)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool accepted;
    };
    // Brackets inside strings, escaped quotes among them, are no nesting.
    const auto quoted = "{\"a\": \"\\\"" + std::string(200, '[') + "\", \"b\": [\"}}}\"]}";
    // The limit itself is still accepted and one level more is refused. The million arrays would
    // exhaust the stack of code that recursed once per level, so refusal has to come before that.
    const Case cases[] = {
        { "at the limit", nested(Json::maxDepth), true },
        { "one level deeper", nested(Json::maxDepth + 1), false },
        { "arrays a million deep", std::string(1000000, '[') + std::string(1000000, ']'), false },
        { "objects deep, text broken after", nested(Json::maxDepth + 1).substr(0, 400), false },
        { "brackets in strings", quoted, true },
        { "a real document's depth", nested(10), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A refused text gives a discarded value from parse but null from loadFromFile; hasContent
        // is false for both.
        EXPECT_EQ(! Json::parse(c.text).is_discarded(), c.accepted);

        const auto target = file("deep.json");
        ASSERT_TRUE(target.replaceWithData(c.text.data(), c.text.size()));
        EXPECT_EQ(Json::hasContent(Json::loadFromFile(target)), c.accepted);
    }
}

TEST_F(JsonFiles, aTrailingZeroByteEndsTheText)
{
    // Preset files end in one zero byte.
    const char text[] = "{\"a\": 1}";
    const auto target = file("preset.json");
    // The size of the array includes its terminating zero: 8 characters of JSON and one zero byte
    // make 9.
    target.replaceWithData(text, sizeof(text));
    EXPECT_EQ(Json::loadFromFile(target), nlohmann::json({ { "a", 1 } }));
}

TEST_F(JsonFiles, hostStateTextBreaksLinesWithoutIndentation)
{
    const auto document = nlohmann::json { { "b", { 1, 2 } }, { "a", { { "x", true } } } };
    // An indentation of 0 still breaks the lines; it isn't the compact form on a single line.
    EXPECT_EQ(Json::toText(document, 0), "{\n\"a\": {\n\"x\": true\n},\n\"b\": [\n1,\n2\n]\n}");
}

TEST_F(JsonFiles, contentTestRejectsNothingStored)
{
    EXPECT_FALSE(Json::hasContent(nullptr));
    EXPECT_FALSE(Json::hasContent(nlohmann::json::object()));
    EXPECT_FALSE(Json::hasContent(nlohmann::json::array()));
    EXPECT_FALSE(Json::hasContent(Json::parse("{")));
    EXPECT_TRUE(Json::hasContent(nlohmann::json { { "a", 1 } }));
    // The number 0 counts as content, because the test asks whether something is stored, not
    // whether it is zero.
    EXPECT_TRUE(Json::hasContent(nlohmann::json(0)));
}

TEST_F(JsonFiles, everyAdapterRoundTripsThroughAFileInEveryRootKind)
{
    for (const auto& kind : Testing::rootKinds)
    {
        SCOPED_TRACE(testing::Message() << "mode " << kind.mode << " purpose " << kind.purpose);
        Testing::EveryAdapter saved;
        Testing::EveryAdapter::fill(saved);
        Json::Saver saver({ kind.mode, kind.purpose });
        saved.reflect(saver);
        // The same name serves every round, so each save has to replace the file of the round
        // before.
        const auto target = file("every.json");
        ASSERT_TRUE(Json::saveToFile(saver.getJson(), target));

        auto document = Json::loadFromFile(target);
        ASSERT_TRUE(Json::hasContent(document));
        Testing::EveryAdapter loaded;
        Json::Loader loader({ kind.mode, kind.purpose }, document);
        loaded.reflect(loader);
        Testing::expectRoundTrip(loaded, saved, kind.mode);

        // The file text is what the document prints with 4-space indentation.
        EXPECT_EQ(target.loadFileAsString(), juce::String(saver.getJson().dump(4)));
    }
}

TEST_F(JsonFiles, aBrokenFileLeavesALoadedClassUnchanged)
{
    const auto target = file("broken.json");
    // The text breaks off after a complete "count" member. The file is refused as a whole, so this
    // 3 must not reach the object.
    target.replaceWithText("{\"count\": 3,");
    Testing::EveryAdapter e;
    e.count = 9;
    auto document = Json::loadFromFile(target);
    Json::Loader loader({}, document);
    e.reflect(loader);
    EXPECT_EQ(e.count, 9);
}
} // namespace
