/*
 * Checks how OSCForwarder turns a flat list of wavetable names into a two-level menu and drives an
 * OscillatorParam from it. TypeFixture builds the parameter from the same names the forwarder
 * gets, so one index means the same wavetable in both. The tests compare the menu's shape, call an
 * entry, step the index past both ends and finally check the grouping of the built-in SampleList.
 */
#include "audio/wavetable/OSCForwarder.h"
#include "audio/wavetable/OscillatorParam.h"
#include "audio/wavetable/SampleList.h"

#include <gtest/gtest.h>

namespace Kesh::Audio::WavetableSynth
{
namespace
{
struct Menu
{
    juce::String group;
    std::vector<juce::String> entries;

    bool operator==(const Menu& other) const { return group == other.group && entries == other.entries; }
};

void PrintTo(const Menu& menu, std::ostream* os)
{
    *os << menu.group << ": {";
    for (const auto& e : menu.entries)
        *os << " \"" << e << "\"";
    *os << " }";
}

// Reduces the menu to group and entry names, two levels deep, so that a whole menu can be compared
// with a literal; callbacks and ticks are left out.
std::vector<Menu> shapeOf(const MenuItems::Item& menu)
{
    std::vector<Menu> result;
    for (const auto& group : menu.subItems)
    {
        Menu m { group.name, {} };
        for (const auto& entry : group.subItems)
            m.entries.push_back(entry.name);
        result.push_back(m);
    }
    return result;
}

struct TypeFixture
{
    explicit TypeFixture(std::vector<juce::String> namesToUse) : names(std::move(namesToUse))
    {
        // The choices keep the order of names, since the parameter's index is also the index into
        // names.
        juce::StringArray choices;
        for (const auto& n : names)
            choices.add(OscillatorParam::choiceTextFor(n));
        type = std::make_unique<OscillatorParam>(juce::ParameterID { "Type", 1 }, "Type", choices, 0);
    }

    std::vector<juce::String> names;
    std::unique_ptr<OscillatorParam> type;
};

TEST(OSCForwarder, MenuGroupsByTheTextBeforeTheFirstSeparatorInOrderOfFirstAppearance)
{
    // General comes third because NOISE.WAV is the first name without a separator; Square still
    // joins Basics although other groups have begun in between.
    TypeFixture fixture({ "Basics - Saw.wav", "Pads - Warm - Wide.wav", "NOISE.WAV", "basics - Soft.wav",
                          "Basics - Square.wav", "Plain" });
    OSCForwarder forwarder(*fixture.type, fixture.names);

    const auto menu = forwarder.getMenuChoices();
    EXPECT_EQ(menu.kind, MenuItems::Item::subMenu);
    EXPECT_EQ(menu.name, juce::String());
    const std::vector<Menu> expected {
        { "Basics", { "Saw", "Square" } },
        { "Pads", { "Warm - Wide" } }, // split at the first separator only
        { "General", { "NOISE", "Plain" } }, // no separator; ".wav" removed in any case
        { "basics", { "Soft" } }, // group names are case-sensitive
    };
    EXPECT_EQ(shapeOf(menu), expected);
    for (const auto& group : menu.subItems)
        EXPECT_EQ(group.kind, MenuItems::Item::subMenu) << group.name;
}

TEST(OSCForwarder, MenuEntriesSelectTheirWavetableAndTickTheCurrentOne)
{
    TypeFixture fixture({ "Basics - Saw.wav", "Pads - Warm.wav", "Basics - Square.wav" });
    OSCForwarder forwarder(*fixture.type, fixture.names);

    auto menu = forwarder.getMenuChoices();
    auto& square = menu.subItems[0].subItems[1];
    ASSERT_EQ(square.name, "Square");
    EXPECT_TRUE(menu.subItems[0].subItems[0].isSelected()) << "Saw, index 0, is current";
    EXPECT_FALSE(square.isSelected());

    // Square is the second entry of its group but the third name, so its callback must set 2, not
    // its position in the menu.
    square.func();
    EXPECT_EQ(fixture.type->getIndex(), 2);
    EXPECT_EQ(forwarder.getCurrentText(), "Square") << "the screen shows the same short text";
    // The menu was built before the selection, so the tick has to follow the parameter's present
    // value.
    EXPECT_TRUE(square.isSelected());
    EXPECT_FALSE(menu.subItems[0].subItems[0].isSelected());
}

TEST(OSCForwarder, ChoiceTextsAreTheFullNamesAndStepsWrap)
{
    TypeFixture fixture({ "Basics - Saw.wav", "Pads - Warm.wav" });
    OSCForwarder forwarder(*fixture.type, fixture.names);
    EXPECT_EQ(forwarder.getChoiceText(1), "Pads - Warm.wav");
    EXPECT_EQ(forwarder.getChoiceText(2), juce::String()) << "one past the last";
    EXPECT_EQ(forwarder.getChoiceText(-1), juce::String());

    // setIndex() wraps where getChoiceText() does not: 0 - 1 gives -1, which becomes 1, and 1 + 1
    // gives 2, which becomes 0.
    forwarder.setIndex(forwarder.getIndex() - 1);
    EXPECT_EQ(fixture.type->getIndex(), 1) << "before the first is the last";
    forwarder.setIndex(forwarder.getIndex() + 1);
    EXPECT_EQ(fixture.type->getIndex(), 0) << "after the last is the first";
}

TEST(OSCForwarder, BuiltInWavetablesAllHaveAGroupAndKeepTheirListOrder)
{
    const auto& list = SampleList::getInstance();
    ASSERT_GT(list.size(), 1);
    juce::StringArray choices = OscillatorParam::choicesFor(list.getNames());
    OscillatorParam type(juce::ParameterID { "Type", 1 }, "Type", choices, 0);
    OSCForwarder forwarder(type);

    ASSERT_EQ((int) forwarder.getNames().size(), list.size());
    const auto menu = forwarder.getMenuChoices();
    int entries = 0;
    for (const auto& group : menu.subItems)
    {
        // A built-in name without a separator would end up in this group.
        EXPECT_NE(group.name, OSCForwarder::ungroupedName);
        entries += (int) group.subItems.size();
    }
    EXPECT_EQ(entries, list.size());
    EXPECT_EQ(menu.subItems.front().name, list[0].name.upToFirstOccurrenceOf(" - ", false, false));
}
} // namespace
} // namespace Kesh::Audio::WavetableSynth
