/*
 * Exercises the resource registry with small hand-made tables instead of the embedded ones. Each
 * test registers a table, which makes the registry ask the table's getter for the bytes of each
 * identifier and file them under the matching file name and namespace. Lookups then go by file
 * name, and the tests check ordering, duplicates and misses. The registry keeps pointers into the
 * tables, so they are static, and separate namespaces keep the tests from seeing each other's
 * entries.
 */
#include "framework/binaries/Registry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
using namespace Kesh::Binaries;

// A hand-made resource table: identifiers, file names and a getter keyed by identifier, as the
// generated tables provide them. Each test registers under a namespace of its own.
struct FakeTable
{
    // Paired by index with fileNames. The length of this vector is the count passed on, so
    // fileNames must be at least as long.
    std::vector<const char*> identifiers;
    std::vector<const char*> fileNames;
    // An identifier may be left out here to imitate a resource whose getter finds nothing.
    std::map<std::string, std::string> bytes; // identifier -> content

    void registerAs(const juce::String& nameSpace) const
    {
        // The getter hands out pointers into the strings of bytes, not copies, so neither the map
        // nor its strings may change after registration.
        registerResources(identifiers.data(), fileNames.data(), (int) identifiers.size(),
                          [this](const char* identifier, int& size) -> const char* {
                              const auto found = bytes.find(identifier);
                              size = found != bytes.end() ? (int) found->second.size() : 0;
                              // A missing identifier gives null together with size 0, as the
                              // generated getters do.
                              return found != bytes.end() ? found->second.data() : nullptr;
                          },
                          nameSpace);
    }
};

// Keeps the map's own iteration order, so comparing the result with a list also checks the
// sorting.
std::vector<juce::String> keysOf(const NamespaceMap& map)
{
    std::vector<juce::String> keys;
    for (const auto& [name, info] : map)
        keys.push_back(name);
    return keys;
}

TEST(ResourceRegistry, StoresEachEntryUnderItsFileNameWithTheBytesOfItsIdentifier)
{
    // The table and its bytes must outlive the registry's pointers: static.
    static const FakeTable table { { "Main_json", "Colors_json" },
                                   { "Main.json", "Colors.json" },
                                   { { "Main_json", "{\"main\":1}" }, { "Colors_json", "{}" } } };
    table.registerAs("TestStore");

    const auto info = getResource("Main.json", "TestStore");
    EXPECT_EQ(info.name, "Main.json");
    ASSERT_NE(info.data, nullptr);
    // The string is built from pointer and size, so the check covers the length and does not rely
    // on a terminating zero.
    EXPECT_EQ(std::string(info.data, (size_t) info.size), "{\"main\":1}");

    EXPECT_EQ(getResource("Main_json", "TestStore").data, nullptr) << "looked up by file name, not identifier";
    EXPECT_EQ(getInfo(Resource { "Colors.json", "TestStore" }).size, 2);
}

TEST(ResourceRegistry, ListsANamespaceInCodePointOrderOfFileNames)
{
    // Registered out of order on purpose. Capitals come before small letters in code point order,
    // B being 66 and a being 97, so both B names precede a.wav.
    static const FakeTable table { { "b_wav", "Basics__ARP_wav", "a_wav", "Buzzy__Saw_wav" },
                                   { "b.wav", "Basics - ARP.wav", "a.wav", "Buzzy - Saw.wav" },
                                   { { "b_wav", "1" }, { "Basics__ARP_wav", "2" }, { "a_wav", "3" }, { "Buzzy__Saw_wav", "4" } } };
    table.registerAs("TestOrder");

    EXPECT_EQ(keysOf(getNamespace("TestOrder")),
              (std::vector<juce::String> { "Basics - ARP.wav", "Buzzy - Saw.wav", "a.wav", "b.wav" }));
}

TEST(ResourceRegistry, ALaterEntryWithTheSameFileNameWins)
{
    // Two identifiers with different bytes share one file name; the second replaces the first
    // instead of adding an entry.
    static const FakeTable table { { "LearnOn_svg", "LearnOn_svg2" },
                                   { "LearnOn.svg", "LearnOn.svg" },
                                   { { "LearnOn_svg", "first" }, { "LearnOn_svg2", "second" } } };
    table.registerAs("TestDuplicates");

    const auto info = getResource("LearnOn.svg", "TestDuplicates");
    ASSERT_NE(info.data, nullptr);
    EXPECT_EQ(std::string(info.data, (size_t) info.size), "second");
    EXPECT_EQ(getNamespace("TestDuplicates").size(), 1u);
}

TEST(ResourceRegistry, LookupsOfUnknownNamesFindNothingAndChangeNothing)
{
    // Empty_png has no content in the map, so its entry is registered with null data.
    static const FakeTable table { { "Known_png", "Empty_png" }, { "Known.png", "Empty.png" }, { { "Known_png", "png" } } };
    table.registerAs("TestLookups");

    const struct
    {
        Resource resource;
        bool exists;
    } cases[] = {
        { { "Known.png", "TestLookups" }, true },
        { { "Empty.png", "TestLookups" }, false }, // registered, but the getter gave no bytes
        { { "Unknown.png", "TestLookups" }, false },
        { { "Known.png", "TestNoSuchNamespace" }, false },
        { { "", "TestLookups" }, false },
        { { "Known.png", "" }, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ(exists(c.resource), c.exists) << c.resource.fileName << " in " << c.resource.nameSpace;
        if (! c.exists)
        {
            const auto info = getInfo(c.resource);
            EXPECT_EQ(info.data, nullptr);
            EXPECT_EQ(info.size, 0);
        }
    }

    // Worker threads read the registry without a lock, so a lookup must never insert.
    EXPECT_EQ(keysOf(getNamespace("TestLookups")), (std::vector<juce::String> { "Empty.png", "Known.png" }));
    // This namespace was already used in a failed lookup above, so it would show up here if
    // lookups created namespaces.
    EXPECT_TRUE(getNamespace("TestNoSuchNamespace").empty());
    EXPECT_TRUE(getNamespace("").empty());
}
} // namespace
