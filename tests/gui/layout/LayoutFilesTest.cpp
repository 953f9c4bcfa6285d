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

// "Colors.json" holds exactly these colours, each as four integer components.
template <std::size_t count>
void expectColourFile(const LayoutTable::Colour (&colours)[count])
{
    const auto document = readResource("Colors.json");
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.size(), count);

    for (const auto& colour : colours)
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
            EXPECT_EQ(entry.at(key).template get<int>(), expected) << key;
        }
    }
}

// "Constants.json" holds exactly these constants, each written with a fraction.
template <std::size_t count>
void expectConstantFile(const LayoutTable::Constant (&constants)[count])
{
    const auto document = readResource("Constants.json");
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.size(), count);

    for (const auto& constant : constants)
    {
        SCOPED_TRACE(constant.name);
        ASSERT_TRUE(document.contains(constant.name));
        const auto& entry = document.at(constant.name);
        ASSERT_EQ(entry.size(), 1u);
        ASSERT_TRUE(entry.contains("value") && entry.at("value").is_number_float());
        EXPECT_EQ(entry.at("value").template get<double>(), constant.value);
    }
}

TEST(ColourFile, HoldsExactlyTheListedColours)
{
    expectColourFile(LayoutTable::colours);
}

TEST(ConstantFile, HoldsExactlyTheListedConstantsWrittenWithAFraction)
{
    expectConstantFile(LayoutTable::constants);
}

// Numbers the product's design fixes, typed in here by hand and not taken from the generator: the
// tables the generator writes, and the test above that compares the files with them, share every
// fault of the generator's own tables; these do not.
namespace Design
{
struct Element
{
    const char* file;
    const char* name;
    const char* parent;
    int x, y, width, height;
};

// The editor's main areas, what the main component and the editing area place, and the MIDI-file
// player's parts.
constexpr Element elements[] = {
    { "Main.json", "Resizer", "Plugin", 962, 962, 50, 50 },
    { "ArpHeader.json", "ArpHeader", "Plugin", 0, 0, 1000, 70 },
    { "Main.json", "PreviewBackground", "Plugin", 0, 50, 1000, 120 },
    { "Main.json", "PatternPreview", "Plugin", 17, 80, 970, 80 },
    { "Main.json", "PatternKeyswitch", "Plugin", 2000, 100, 900, 35 },
    { "BrushModule.json", "BrushModule", "Plugin", 0, 165, 1000, 75 },
    { "Main.json", "ArpEditing", "Plugin", 0, 243, 1000, 427 },
    { "Main.json", "BottomModuleHolder", "Plugin", 0, 670, 1000, 330 },
    { "Main.json", "PianoRoll", "ArpEditing", 47, 0, 953, 427 },
    { "Main.json", "ArpOverlay", "ArpEditing", 0, 0, 1000, 427 },
    { "Main.json", "StepPitch", "PianoRoll", 0, 0, 45, 427 },
    { "Main.json", "PianoBack", "Plugin", 0, 0, 1000, 1000 },
    { "Main.json", "MiddleRow", "Plugin", 0, 460, 45, 80 },
    { "Main.json", "PreviewDisplay", "Plugin", 25, 36, 975, 964 },
    { "ArpParamModule.json", "ArpParamModule", "Plugin", 15, 225, 470, 750 },
    { "SoundModule.json", "SoundModule", "Plugin", 485, 224, 470, 750 },
    { "ArpHeader.json", "MappingPopup", "Plugin", -10, 150, 1020, 300 },
    { "Popups.json", "UpdatePrompt", "Plugin", 225, 281, 536, 350 },
    { "Popups.json", "TarnwellLogoPopup", "Plugin", 150, 100, 700, 700 },
    { "ArpParamModule.json", "MidiPlayer", "ArpParamModule", 25, 250, 950, 200 },
    { "ArpParamModule.json", "MidiPlayerScreen", "MidiPlayer", 0, 22, 410, 150 },
    { "ArpParamModule.json", "MidiPlayerChoice", "Plugin", 0, 350, 250, 300 },
    { "ArpParamModule.json", "MidiPlayerPlay", "MidiPlayer", 345, 55, 55, 90 },
    { "ArpParamModule.json", "LoadMidi", "Plugin", 320, 320, 26, 350 },
    { "ArpParamModule.json", "NextFile", "Plugin", 275, 350, 25, 350 },
    { "ArpParamModule.json", "PrevFile", "Plugin", 240, 350, 25, 350 },
    { "ArpParamModule.json", "MidiPlayerImport", "Plugin", 170, 0, 1200, 900 },
    { "ArpParamModule.json", "FlushFile", "MidiPlayer", 0, -140, 180, 600 },
};

// Every colour of "Colors.json".
constexpr LayoutTable::Colour colours[] = {
    { "ArpHeader", 30, 5, 30, 200 },          { "PreviewBack", 20, 5, 5, 255 },
    { "PreviewBackground", 30, 5, 30, 180 },  { "OSCSelectorBackground", 35, 20, 40, 255 },
    { "GridColor", 120, 80, 120, 255 },       { "ArpParamModule", 30, 8, 30, 120 },
    { "LengthDivider", 120, 80, 120, 255 },   { "SwingRefConnector", 120, 80, 120, 0 },
    { "LogoPopupBack", 30, 8, 40, 255 },      { "BrushBack", 30, 5, 30, 100 },
    { "MiddleRow", 190, 50, 190, 200 },       { "PrevArrowFrame", 60, 40, 80, 255 },
    { "NextArrowFrame", 60, 40, 80, 255 },    { "MidiPlayerOverlay", 0, 0, 0, 150 },
    { "LoopFitOverlay", 0, 0, 0, 150 },       { "SoundBack", 30, 8, 40, 0 },
    { "PianoRollFrame", 120, 80, 120, 0 },    { "PianoBack", 15, 5, 10, 210 },
    { "SynthOverlay", 15, 5, 10, 200 },
};

// Every constant of "Constants.json".
constexpr LayoutTable::Constant constants[] = {
    { "PreviewBoxCorner", 12.3 },
    { "DefaultStroke", 0.003 },
    { "ThinStroke", 0.002 },
    { "ThinnerStroke", 0.0013 },
};
} // namespace Design

TEST(DesignNumbers, TheLayoutFilesPlaceTheMainAreasAndThePlayersPartsWhereTheDesignDoes)
{
    const auto files = readLayoutFiles();
    const auto& root = files.at("Main.json").value("Plugin", json::object());
    EXPECT_EQ(numberOf(root, "width"), 1000);
    EXPECT_EQ(numberOf(root, "height"), 1000);

    for (const auto& element : Design::elements)
    {
        SCOPED_TRACE(std::string(element.file) + ": " + element.name);
        const auto& file = files.at(element.file);
        ASSERT_TRUE(file.contains(element.name));
        const auto& entry = file.at(element.name);
        EXPECT_EQ(entry.value("parent", std::string()), element.parent);
        EXPECT_EQ(numberOf(entry, "x"), element.x);
        EXPECT_EQ(numberOf(entry, "y"), element.y);
        EXPECT_EQ(numberOf(entry, "width"), element.width);
        EXPECT_EQ(numberOf(entry, "height"), element.height);
    }
}

TEST(DesignNumbers, TheColourAndConstantFilesHoldTheDesignsValues)
{
    expectColourFile(Design::colours);
    expectConstantFile(Design::constants);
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
