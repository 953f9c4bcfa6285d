/*
 * Checks the preset list a state builds from its factory and user folders, and the Presets::Param
 * that steps through it or maps it to a host value. The tests move the state by loading a file,
 * stepping or setting the value, then read its name, id and level. The list is read from disk on
 * first use and kept; later files show up after a rebuild, called directly or posted by a save.
 * The current entry is found by comparing the state's name and id with the entries.
 */
#include "PresetTestSupport.h"

#include "plugin/presets/Param.h"
#include "plugin/presets/PresetList.h"
#include "tests/support/MessageLoop.h"

namespace
{
using namespace Kesh;
using Kesh::Testing::TestState;

// Factory presets A1, B/B1 and C1 and the user preset U1, beside files that no list may show.
class PresetListTest : public Kesh::Testing::PresetFolderTest
{
protected:
    PresetListTest() : state(root)
    {
        state.minimum = Version::fromString("0.5.3");
        const auto factory = state.getFactoryFolder();
        const auto user = state.getUserFolder();
        writePreset(factory.getChildFile("A1.json"), presetJson("id-a1", 1));
        writePreset(factory.getChildFile("b/B1.json"), presetJson("id-b1", 2));
        writePreset(factory.getChildFile("C1.json"), presetJson("id-c1", 3));
        writePreset(user.getChildFile("U1.json"), presetJson("id-u1", 4));

        // Five files to be left out, one reason each: another product, a version below the
        // minimum, an extension in capitals, a different extension, and text that does not parse
        // as JSON.
        writePreset(factory.getChildFile("Foreign.json"), presetJson("f", 9, "1.1.0", "Other Product"));
        writePreset(factory.getChildFile("Old.json"), presetJson("o", 9, "0.5.2"));
        writePreset(user.getChildFile("Upper.JSON"), presetJson("u", 9));
        writePreset(user.getChildFile("Notes.txt"), presetJson("n", 9));
        user.getChildFile("Broken.json").replaceWithText("{");
    }

    std::vector<juce::String> listedNames()
    {
        std::vector<juce::String> names;
        for (const auto& entry : state.getList().entries)
            names.push_back(entry.file.getFileNameWithoutExtension());
        return names;
    }

    // Looks in the factory folder first, so a name present in both folders loads the factory file.
    // The ASSERT needs a function returning void, and its failure leaves load alone: the calling
    // test runs on.
    void load(const juce::String& relativePath)
    {
        auto file = state.getFactoryFolder().getChildFile(relativePath);
        if (! file.existsAsFile())
            file = state.getUserFolder().getChildFile(relativePath);
        ASSERT_FALSE(state.loadFromFile(file).is_null()) << relativePath;
    }

    TestState state;
};

TEST_F(PresetListTest, ListsFactoryThenUserPresetsInTreeOrderAndSkipsOthers)
{
    // b/B1.json stands between A1 and C1, so a folder is sorted among the files beside it and
    // without regard to case.
    EXPECT_EQ(listedNames(), (std::vector<juce::String> { "A1", "B1", "C1", "U1" }));
    EXPECT_EQ(state.getList().entries[1].id, "id-b1");
}

TEST_F(PresetListTest, SteppingWrapsAroundAcrossFolders)
{
    // With four entries, +1 from U1 at position 3 wraps to 0, and -1 from A1 wraps to 3. From no
    // entry, +1 gives the first and -1 the last.
    struct Case
    {
        const char* start; // null: the constructed "Init" state, which is no entry
        int offset;
        const char* expected;
    } cases[] = { { "U1.json", +1, "A1" }, { "A1.json", -1, "U1" }, { nullptr, +1, "A1" }, { nullptr, -1, "U1" },
                  { "A1.json", +1, "B1" }, { "b/B1.json", +1, "C1" }, { "C1.json", +1, "U1" }, { "U1.json", -1, "C1" } };

    for (const auto& c : cases)
    {
        if (c.start != nullptr)
            load(c.start);
        else
        {
            state.name = "Init";
            state.id = {};
        }
        Presets::Param(state).step(c.offset);
        EXPECT_EQ(state.name, c.expected) << (c.start ? c.start : "Init") << " " << c.offset;
    }
}

TEST_F(PresetListTest, ValueIsThePositionInTheListAndSelectsItsOwnEntry)
{
    Presets::Param param(state);
    EXPECT_EQ(param.getValue(), -1.0f) << "Init is no entry";

    const char* files[] = { "A1.json", "b/B1.json", "C1.json", "U1.json" };
    for (int i = 0; i < 4; ++i)
    {
        load(files[i]);
        const auto value = param.getValue();
        // Position over the last position: four entries give 0, 1/3, 2/3 and 1.
        EXPECT_FLOAT_EQ(value, (float) i / 3.0f);

        // Without another name here the load above would already satisfy the check, whether or not
        // setting the value loads anything.
        state.name = "Elsewhere";
        param.setValueNotifyingHost(value);
        EXPECT_EQ(state.name, juce::File(files[i]).getFileNameWithoutExtension());
    }

    struct Case
    {
        float value;
        const char* expected;
    } cases[] = { { 1.0f, "U1" }, { 0.0f, "A1" }, { 0.49f, "B1" }, { -0.5f, "U1" }, { 1.5f, "C1" }, { 0.999f, "U1" } };
    for (const auto& c : cases)
    {
        // Inside 0 to 1 the nearest position wins: 0.49 * 3 = 1.47 gives entry 1, B1, and 0.999 *
        // 3 = 2.997 gives entry 3, U1.
        param.setValueNotifyingHost(c.value);
        EXPECT_EQ(state.name, c.expected) << c.value;
    }
}

TEST_F(PresetListTest, TextIsTheNameWithAStarWhileDirty)
{
    Presets::Param param(state);
    state.name = "Lead";
    EXPECT_EQ(param.getCurrentText(), "Lead");
    state.dirty = true;
    EXPECT_EQ(param.getCurrentText(), "Lead*");
}

TEST_F(PresetListTest, EmptyOrSingleEntryLists)
{
    state.getFactoryFolder().deleteRecursively();
    state.getUserFolder().deleteRecursively();
    Presets::Param param(state);
    EXPECT_EQ(param.getValue(), -1.0f);
    param.step(1);
    param.setValueNotifyingHost(0.5f);
    EXPECT_EQ(state.name, "Init");

    writePreset(state.getUserFolder().getChildFile("Only.json"), presetJson("only", 1));
    // The empty list was already built above, so the new file shows only after a rebuild. A single
    // entry makes the last position 0, and the value is then expected to be 0 rather than 0 / 0.
    state.rebuildList();
    param.step(-1);
    EXPECT_EQ(state.name, "Only");
    EXPECT_EQ(param.getValue(), 0.0f);
}

TEST_F(PresetListTest, CurrentEntryNeedsBothNameAndId)
{
    // The same name in both folders, told apart by id; a copy with the same id makes the first current.
    writePreset(state.getUserFolder().getChildFile("A1.json"), presetJson("id-user-a1", 5));
    writePreset(state.getUserFolder().getChildFile("Twin/C1.json"), presetJson("id-c1", 6));
    // Listed with an empty id: current only while the preset's id is empty too.
    auto withoutId = presetJson("", 7);
    withoutId.erase("id");
    writePreset(state.getUserFolder().getChildFile("NoId.json"), withoutId);

    EXPECT_EQ(listedNames(), (std::vector<juce::String> { "A1", "B1", "C1", "A1", "NoId", "C1", "U1" }));
    auto& list = state.getList();

    load("A1.json");
    EXPECT_EQ(list.findCurrent(), 0);
    state.id = "id-user-a1";
    EXPECT_EQ(list.findCurrent(), 3);
    ASSERT_FALSE(state.loadFromFile(state.getUserFolder().getChildFile("Twin/C1.json")).is_null());
    EXPECT_EQ(list.findCurrent(), 2);

    ASSERT_FALSE(state.loadFromFile(state.getUserFolder().getChildFile("NoId.json")).is_null());
    EXPECT_EQ(list.entries[4].id, "");
    EXPECT_EQ(state.id, "id-c1") << "a file without id leaves the id as it was";
    EXPECT_EQ(list.findCurrent(), -1);
    state.id = {};
    EXPECT_EQ(list.findCurrent(), 4);
}

TEST_F(PresetListTest, ListFollowsTheDiskOnlyAfterASave)
{
    load("U1.json");
    ASSERT_EQ(state.getList().entries.size(), 4u);

    // Copied in by hand: the folder tree shows it at once, stepping does not reach it.
    writePreset(state.getUserFolder().getChildFile("V1.json"), presetJson("id-v1", 8));
    EXPECT_EQ(Presets::getListTree(state, state.getUserFolder()).getFiles(true).size(), 2u);
    Presets::Param(state).step(1);
    EXPECT_EQ(state.name, "A1");

    // A save rebuilds the list through a posted job; the saved file is then the current entry.
    const auto saved = state.getUserFolder().getChildFile("T1.json");
    ASSERT_TRUE(state.save(juce::URL(saved)));
    // Taken before messages are pumped, so the posted job cannot have run and this is still the
    // old list; the pointer is only compared.
    auto* before = state.presetList.get();
    ASSERT_TRUE(Testing::pumpUntil([&] { return state.presetList.get() != before; }));
    EXPECT_EQ(listedNames(), (std::vector<juce::String> { "A1", "B1", "C1", "T1", "U1", "V1" }));
    EXPECT_EQ(state.getList().findCurrent(), 3);
    Presets::Param(state).step(1);
    EXPECT_EQ(state.name, "U1");
}

TEST_F(PresetListTest, EntryWhoseFileVanishedLoadsNothing)
{
    load("A1.json");
    // The list is built while B1 still exists; built after the deletion it would lack B1 and the
    // step would load C1.
    state.getList();
    state.getFactoryFolder().getChildFile("b/B1.json").deleteFile();
    Presets::Param(state).step(1);
    EXPECT_EQ(state.name, "A1");
    EXPECT_EQ(state.level, 1);
}

TEST_F(PresetListTest, PendingListRebuildIsDroppedWithItsPreset)
{
    {
        TestState transient(root);
        ASSERT_TRUE(transient.save(juce::URL(transient.getUserFolder().getChildFile("Gone.json"))));
    }
    Testing::pumpMessages(20); // the posted rebuild must find no preset to touch
    SUCCEED();
}
} // namespace
