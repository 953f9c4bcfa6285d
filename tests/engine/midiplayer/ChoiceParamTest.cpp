/*
 * Checks a parameter whose value is the choice of a built-in MIDI file. It keeps no index of its
 * own: setting an index writes the chosen resource into the player state and compiles that file,
 * and reading the index looks the state's resource up among the names. Display text, the grouped
 * menu and the connector all work through that same state, so the tests change one side and read
 * the other.
 */
#include "engine/midiplayer/ChoiceParam.h"
#include "framework/binaries/Registry.h"

#include <gtest/gtest.h>

namespace MidiPlayer = Kesh::Sequencer::MidiPlayer;
namespace Resources = Kesh::Resources;

namespace
{
struct MidiPlayerChoice : ::testing::Test
{
    // Declared before the choice, which is constructed from it and acts on it.
    MidiPlayer::State state;
    MidiPlayer::ChoiceParam choice { state };
};
} // namespace

TEST_F(MidiPlayerChoice, ListsTheBuiltInFilesInCodePointOrder)
{
    const auto& names = choice.getNames();
    ASSERT_EQ(names.size(), 127u);
    // Plain code-point comparison, so case and digits are not treated specially as a natural sort
    // would.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const juce::String& a, const juce::String& b) {
        return a.compare(b) < 0;
    }));
    EXPECT_EQ(names.front(), "Basics - Cadences - Deceptive in C.mid");
    EXPECT_EQ(names.back(), "Scales - Modes - Phrygian.mid");

    const auto range = choice.getRange();
    EXPECT_EQ(range.start, 0.0f);
    // The last index, 127 - 1, since the range counts from 0.
    EXPECT_EQ(range.end, 126.0f);
    EXPECT_EQ(range.interval, 0.0f);
    EXPECT_EQ(range.skew, 1.0f);
}

TEST_F(MidiPlayerChoice, SettingAnIndexWrapsAtBothEndsAndCompilesThatFile)
{
    // An index past either end lands on the opposite end, whatever the distance. 500 gives 0, not
    // 500 mod 127 = 119, and -40 gives 126, not 87.
    const std::pair<int, int> cases[] = { { 5, 5 }, { 127, 0 }, { 500, 0 }, { -1, 126 }, { -40, 126 }, { 126, 126 }, { 0, 0 } };
    for (const auto& [index, chosen] : cases)
    {
        choice.setInt(index);
        EXPECT_EQ(choice.getInt(), chosen) << index;
        EXPECT_EQ(state.resource.name, choice.getNames()[(size_t) chosen]) << index;
        EXPECT_EQ(state.resource.nameSpace, "MidiFiles");
        EXPECT_EQ(state.resource.type, Resources::Binary);
        // The events are there as soon as the call returns, so compiling is part of setting the
        // index.
        EXPECT_FALSE(state.slot.notes.events.empty()) << index;
    }
}

TEST_F(MidiPlayerChoice, SteppingVisitsEveryBuiltInFileOnceAndComesRound)
{
    int compiled = 0;
    Kesh::Events::Listener listener;
    listener.callback = [&] { ++compiled; };
    // Added before the first setIndex, so that call is counted as well.
    state.broadcaster.add(listener);

    choice.setIndex(0);
    std::set<juce::String> seen;
    std::set<juce::String> texts;
    for (size_t step = 0; step < choice.getNames().size(); ++step)
    {
        EXPECT_EQ(choice.getInt(), (int) step);
        seen.insert(state.resource.name);
        texts.insert(choice.getCurrentText());
        // On the last pass this asks for 127, one past the end, which brings the choice back to 0.
        choice.setIndex(choice.getInt() + 1);
    }
    EXPECT_EQ(choice.getInt(), 0) << "one past the last is the first";
    EXPECT_EQ(seen.size(), 127u);
    EXPECT_EQ(texts.size(), 127u) << "every file shows a text of its own";
    // One broadcast for the initial setIndex(0) and one for each of the 127 steps.
    EXPECT_EQ(compiled, 128);

    choice.setIndex(choice.getInt() - 1);
    EXPECT_EQ(choice.getInt(), 126);
}

TEST_F(MidiPlayerChoice, TheIndexIsZeroUnlessABuiltInFileIsChosen)
{
    EXPECT_EQ(choice.getInt(), 0);

    Resources::Resource user;
    // The name alone would match index 7; the type is what marks it as a user file.
    user.name = choice.getNames()[7];
    user.type = Resources::SharedBinary;
    state.resource = user;
    EXPECT_EQ(choice.getInt(), 0) << "a user file named like a built-in one";

    state.resource.type = Resources::Binary;
    // The same name now counts, because the index is worked out from the state at each call and
    // not stored.
    EXPECT_EQ(choice.getInt(), 7);
    state.resource.name = "Unknown.mid";
    EXPECT_EQ(choice.getInt(), 0);
}

TEST(MidiPlayerChoiceText, ShowsTheNameAfterItsGroupWithoutExtension)
{
    struct Case
    {
        const char* name;
        Resources::Type type;
        const char* text;
    };
    // For a shared file the folders go first, so a separator in a folder name has no effect. The
    // rest fits a cut at the first dot, then dropping everything up to the first " - ": "a.b -
    // c.mid" is already "a" before a group is looked for. If nothing follows the separator, as in
    // "Group - .mid", the text keeps its group.
    const Case cases[] = {
        { "Chords - 3 Notes - Major.mid", Resources::Binary, "3 Notes - Major" },
        { "Loose.mid", Resources::Binary, "Loose" },
        { "No Extension", Resources::Binary, "No Extension" },
        { "a.b - c.mid", Resources::Binary, "a" },
        { "Group - .mid", Resources::Binary, "Group - " },
        { "/home/me/Music/Song.MID", Resources::SharedBinary, "Song" },
        { "/home/me/Music/Band - Song.midi", Resources::SharedBinary, "Song" },
        { "/home/me/Chords - x/Tune.mid", Resources::SharedBinary, "Tune" },
        { "", Resources::None, "" },
    };
    for (const auto& c : cases)
    {
        MidiPlayer::State state;
        state.resource.name = c.name;
        state.resource.type = c.type;
        EXPECT_EQ(MidiPlayer::ChoiceParam(state).getCurrentText(), c.text) << c.name;
    }
}

TEST_F(MidiPlayerChoice, TheMenuGroupsTheFilesByCategoryInNameOrder)
{
    // Index 40 is the last entry of the second group, as the first two hold 29 + 12 = 41 files.
    choice.setInt(40);
    auto menu = choice.getMenuChoices();

    EXPECT_EQ(menu.kind, Kesh::MenuItems::Item::subMenu);
    EXPECT_TRUE(menu.name.isEmpty());
    // The sizes add up to 127, so no file is left out of the menu.
    const std::vector<std::pair<const char*, size_t>> groups { { "Basics", 29 }, { "Chords", 12 }, { "Classical", 8 },
                                                                { "Jazzy", 24 }, { "Modern", 38 }, { "Scales", 16 } };
    ASSERT_EQ(menu.subItems.size(), groups.size());

    int index = 0;
    int selected = 0;
    for (size_t g = 0; g < groups.size(); ++g)
    {
        const auto& group = menu.subItems[g];
        EXPECT_EQ(group.kind, Kesh::MenuItems::Item::subMenu);
        EXPECT_EQ(group.name, groups[g].first);
        ASSERT_EQ(group.subItems.size(), groups[g].second) << groups[g].first;
        for (const auto& item : group.subItems)
        {
            EXPECT_EQ(item.kind, Kesh::MenuItems::Item::entry);
            // Putting group and item together must give back the file name at a running index,
            // which proves that the menu keeps the order of the names across group borders.
            EXPECT_EQ(group.name + " - " + item.name + ".mid", choice.getNames()[(size_t) index]);
            selected += item.isSelected() ? 1 : 0;
            EXPECT_EQ(item.isSelected(), index == 40);
            ++index;
        }
    }
    EXPECT_EQ(selected, 1);

    // An entry's action works on the state, and isSelected reads it live, so this same menu object
    // shows the new selection without being rebuilt.
    menu.subItems[5].subItems[2].func();
    EXPECT_EQ(state.resource.name, "Scales - Basics - Harmonic Minor.mid");
    EXPECT_TRUE(menu.subItems[5].subItems[2].isSelected());
}

TEST(MidiPlayerChoiceMenu, ANameWithoutGroupIsAGroupOfItsOwnWithAnEmptyEntry)
{
    MidiPlayer::State state;
    MidiPlayer::ChoiceParam choice(state, { "Alpha - One.mid", "Loose.mid", "Zed - Two - Three.mid" });

    const auto menu = choice.getMenuChoices();
    ASSERT_EQ(menu.subItems.size(), 3u);
    EXPECT_EQ(menu.subItems[0].name, "Alpha");
    EXPECT_EQ(menu.subItems[1].name, "Loose");
    ASSERT_EQ(menu.subItems[1].subItems.size(), 1u);
    EXPECT_EQ(menu.subItems[1].subItems[0].name, "");
    // The name is split at its first separator; later ones stay in the entry.
    EXPECT_EQ(menu.subItems[2].subItems[0].name, "Two - Three");
}

TEST(MidiPlayerChoiceMenu, WithoutNamesSettingChangesNothing)
{
    MidiPlayer::State state;
    MidiPlayer::ChoiceParam choice(state, {});
    choice.setInt(0);
    choice.setValueNotifyingHost(1.0f);
    EXPECT_EQ(state.resource.type, Resources::None);
    EXPECT_TRUE(choice.getMenuChoices().subItems.empty());
    // An empty list has no last index to scale by, and the normalised value must still not come
    // out as NaN or infinity.
    EXPECT_TRUE(std::isfinite(choice.getValue()));
}

TEST(MidiPlayerChoiceConnector, OwnsItsChoiceAndActsOnTheState)
{
    MidiPlayer::State state;
    auto connector = MidiPlayer::ChoiceParam::createConnector(state);
    EXPECT_TRUE(connector.ownsParameter());

    auto copy = connector;
    // Replacing the original connector must leave the copy usable. Both act on the same state, so
    // a choice made through one shows in the other's text.
    connector = MidiPlayer::ChoiceParam::createConnector(state);
    copy.setIndex(3);
    EXPECT_EQ(copy.getIndex(), 3);
    EXPECT_EQ(connector.getCurrentText(), copy.getCurrentText());
    // The normalised value 1 stands for the last index, 126.
    copy.setValueNotifyingHost(1.0f);
    EXPECT_EQ(state.resource.name, "Scales - Modes - Phrygian.mid");
}
