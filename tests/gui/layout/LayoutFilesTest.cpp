// The shipped layout, colour and constant files, read back from the embedded resources: every
// element in its file with its parent, the numbers the placing components rely on, parent chains
// the loader can resolve, and the colours and constants as the editor expects them.
#include "framework/binaries/Registry.h"
#include "tests/gui/layout/LayoutTable.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <iterator>
#include <map>
#include <set>
#include <string>

namespace
{
using nlohmann::json;

json readResource(const char* fileName)
{
    const auto info = Kesh::Binaries::getResource(fileName);
    if (info.data == nullptr)
        return json();
    return json::parse(std::string(info.data, (size_t) info.size), nullptr, false);
}

// Each layout file as parsed, by file name; a missing or broken file is an empty object.
std::map<std::string, json> readLayoutFiles()
{
    std::map<std::string, json> files;
    for (const auto* name : LayoutTable::layoutFiles)
    {
        auto document = readResource(name);
        EXPECT_TRUE(document.is_object() && ! document.empty()) << name << " is not an embedded JSON object";
        files[name] = document.is_object() ? document : json::object();
    }
    return files;
}

// The number an integer key holds; a key the entry lacks reads as 0, as the loader reads it, and
// one that holds anything but an integer as -1, which no expectation here accepts.
int numberOf(const json& entry, const char* key)
{
    if (! entry.contains(key))
        return 0;
    return entry.at(key).is_number_integer() ? entry.at(key).get<int>() : -1;
}

TEST(LayoutFiles, HoldEveryElementInItsFileWithItsParentAndTheNumbersPlacedOn)
{
    const auto files = readLayoutFiles();
    for (const auto& row : LayoutTable::elements)
    {
        SCOPED_TRACE(std::string(row.file) + ": " + row.name);
        const auto& file = files.at(row.file);
        ASSERT_TRUE(file.contains(row.name));
        const auto& entry = file.at(row.name);

        ASSERT_TRUE(entry.is_object());
        for (const auto& [key, value] : entry.items())
        {
            // The shipped files stretch every element: no placement word.
            if (key == "parent")
                EXPECT_TRUE(value.is_string());
            else
                EXPECT_TRUE(value.is_number_integer() && (key == "x" || key == "y" || key == "width" || key == "height"))
                    << "key " << key;
        }

        EXPECT_EQ(entry.value("parent", std::string()), row.parent);
        EXPECT_GT(numberOf(entry, "width"), 0);
        EXPECT_GT(numberOf(entry, "height"), 0);
        if (row.exact)
        {
            EXPECT_EQ(numberOf(entry, "x"), row.x);
            EXPECT_EQ(numberOf(entry, "y"), row.y);
            EXPECT_EQ(numberOf(entry, "width"), row.width);
            EXPECT_EQ(numberOf(entry, "height"), row.height);
        }
    }
}

TEST(LayoutFiles, NameEachElementInOneFileOnlyAndNoneBeyondTheTable)
{
    std::map<std::string, std::string> fileOf;
    for (const auto& [fileName, document] : readLayoutFiles())
        for (const auto& [name, entry] : document.items())
            EXPECT_TRUE(fileOf.emplace(name, fileName).second)
                << name << " is in " << fileOf[name] << " and " << fileName;

    std::set<std::string> listed;
    for (const auto& row : LayoutTable::elements)
        listed.insert(row.name);
    for (const auto& [name, fileName] : fileOf)
        EXPECT_EQ(listed.count(name), 1u) << name << " in " << fileName << " is not in the table";
}

TEST(LayoutFiles, ResolveEveryParentChainToPluginWithinThreeLinks)
{
    std::map<std::string, json> entries;
    for (const auto& [fileName, document] : readLayoutFiles())
        for (const auto& [name, entry] : document.items())
            entries[name] = entry;

    ASSERT_TRUE(entries.count("Plugin"));
    const auto& root = entries.at("Plugin");
    EXPECT_FALSE(root.contains("parent"));
    EXPECT_FALSE(root.contains("x") || root.contains("y"));
    EXPECT_EQ(numberOf(root, "width"), 1000);
    EXPECT_EQ(numberOf(root, "height"), 1000);

    for (const auto& [name, entry] : entries)
    {
        if (name == "Plugin")
            continue;
        auto parent = entry.value("parent", std::string());
        std::set<std::string> seen { name };
        int links = 0;
        while (! parent.empty() && links <= LayoutTable::maxParentLinks)
        {
            ++links;
            ASSERT_TRUE(entries.count(parent)) << name << " hangs from the missing element " << parent;
            ASSERT_TRUE(seen.insert(parent).second) << name << " is in a parent cycle";
            // A parent's numbers divide its children's: none of them may be 0.
            EXPECT_GT(numberOf(entries.at(parent), "width"), 0) << parent;
            EXPECT_GT(numberOf(entries.at(parent), "height"), 0) << parent;
            if (parent == "Plugin")
                break;
            parent = entries.at(parent).value("parent", std::string());
        }
        EXPECT_EQ(parent, "Plugin") << name;
        EXPECT_LE(links, LayoutTable::maxParentLinks) << name;
    }
}

TEST(ColourFile, HoldsExactlyTheListedColours)
{
    const auto document = readResource("Colors.json");
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.size(), std::size(LayoutTable::colours));

    for (const auto& colour : LayoutTable::colours)
    {
        SCOPED_TRACE(colour.name);
        ASSERT_TRUE(document.contains(colour.name));
        const auto& entry = document.at(colour.name);
        ASSERT_EQ(entry.size(), 4u);
        const std::pair<const char*, int> components[] = {
            { "r", colour.red }, { "g", colour.green }, { "b", colour.blue }, { "a", colour.alpha }
        };
        for (const auto& [key, expected] : components)
        {
            ASSERT_TRUE(entry.contains(key) && entry.at(key).is_number_integer()) << key;
            EXPECT_EQ(entry.at(key).get<int>(), expected) << key;
        }
    }
}

TEST(ConstantFile, HoldsExactlyTheListedConstantsWrittenWithAFraction)
{
    const auto document = readResource("Constants.json");
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.size(), std::size(LayoutTable::constants));

    for (const auto& constant : LayoutTable::constants)
    {
        SCOPED_TRACE(constant.name);
        ASSERT_TRUE(document.contains(constant.name));
        const auto& entry = document.at(constant.name);
        ASSERT_EQ(entry.size(), 1u);
        ASSERT_TRUE(entry.contains("value") && entry.at("value").is_number_float());
        EXPECT_EQ(entry.at("value").get<double>(), constant.value);
    }
}

// The committed files are what the generator writes from its tables: a hand edit, or a table
// changed without running it, fails here.
TEST(LayoutGenerator, CommittedOutputMatchesItsTables)
{
    const auto script = juce::File(VELORIN_SOURCE_DIR).getChildFile("tools/layout/generate.py");
    juce::ChildProcess generator;
    ASSERT_TRUE(generator.start(juce::StringArray { "python3", script.getFullPathName(), "--check" }))
        << "python3 could not be started";
    const auto output = generator.readAllProcessOutput();
    EXPECT_TRUE(generator.waitForProcessToFinish(60000));
    EXPECT_EQ(generator.getExitCode(), 0u) << output;
}
} // namespace
