/*
 * Drives a pair of linked octave limits through every kind of setter, the menus and stored JSON,
 * and compares the plain limits with the range published for the audio side. The published values
 * are the limits plus 2, so -1 and 6 become 1 and 8. An edit through a control keeps the maximum
 * at least one above the minimum by moving the other limit. Loading follows a different rule: it
 * clamps each limit by itself and leaves a crossed pair as it is.
 */
#include "engine/product/ui/OctaveRange.h"
#include "framework/json/Loader.h"
#include "framework/parameters/IntLike.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Audio::Plugins::VelorinArp;

// Takes both limits from a single load, so that the compared pair belongs to one published range.
std::pair<int, int> audioRange(const OctaveRange& octaves)
{
    const auto pair = octaves.range.load();
    return { pair.low, pair.high };
}

TEST(OctaveRange, StartsAtMinusOneToSixWithTheAudioRangeOneToEight)
{
    OctaveRange octaves;
    EXPECT_EQ(octaves.min, -1);
    EXPECT_EQ(octaves.max, 6);
    EXPECT_EQ(audioRange(octaves), std::make_pair(1, 8));
}

TEST(OctaveRange, ControlsGiveTheirRanges)
{
    OctaveRange octaves;
    auto minParam = octaves.getMinParam();
    auto maxParam = octaves.getMaxParam();
    EXPECT_EQ(minParam.getPlainValue(), -1.0f);
    EXPECT_EQ(maxParam.getPlainValue(), 6.0f);
    // Normalised values span each control's own range: -1 is the bottom of -1 to 5 and gives 0,
    // while 6 is the top of 0 to 6 and gives 1.
    EXPECT_EQ(minParam.getValue(), 0.0f);
    EXPECT_EQ(maxParam.getValue(), 1.0f);
    EXPECT_EQ(minParam.getCurrentText(), "-1");
    EXPECT_EQ(maxParam.getCurrentText(), "6");
    EXPECT_EQ(minParam.getDefaultValue(), 0.0f) << "-1";
    EXPECT_EQ(maxParam.getDefaultValue(), 1.0f) << "6";
    EXPECT_TRUE(minParam.isDiscrete());
}

TEST(OctaveRange, SettingOneLimitPushesTheOtherToKeepAnOctave)
{
    OctaveRange octaves;
    auto minParam = octaves.getMinParam();
    auto maxParam = octaves.getMaxParam();

    // The index is the octave itself, not a position counted from the bottom of the range: index 4
    // gives the maximum 4, published as 6.
    maxParam.setIndex(4);
    EXPECT_EQ(audioRange(octaves), std::make_pair(1, 6));

    // The maximum is 4 here, so a minimum of 5 pushes it to 5 + 1 = 6, and the published pair
    // becomes 7 and 8.
    minParam.setIndex(5);
    EXPECT_EQ(octaves.max, 6);
    EXPECT_EQ(audioRange(octaves), std::make_pair(7, 8));

    // Writing the field directly bypasses the link. The following edit of the maximum to 0 then
    // has to pull the minimum from 3 down to -1.
    octaves.min = 3;
    maxParam.setIndex(0);
    EXPECT_EQ(octaves.min, -1);
    EXPECT_EQ(audioRange(octaves), std::make_pair(1, 2));

    maxParam.setIndex(-1); // the maximum's range starts at 0: -1 wraps to its top
    EXPECT_EQ(octaves.max, 6);
}

TEST(OctaveRange, MinimumStepsWrapAtTheEndsOfItsRange)
{
    OctaveRange octaves;
    auto minParam = octaves.getMinParam();
    // The minimum runs from -1 to 5. Index 6 is one past the top and wraps to -1, and index -2 is
    // one below the bottom and wraps to 5.
    minParam.setIndex(6);
    EXPECT_EQ(octaves.min, -1);
    minParam.setIndex(-2);
    EXPECT_EQ(octaves.min, 5);
    EXPECT_EQ(octaves.max, 6);
}

TEST(OctaveRange, EverySetterOfAControlUpdatesTheAudioRange)
{
    struct Case
    {
        const char* name;
        void (*set)(Parameters::Connector&);
    };
    // Each entry asks for the minimum 5 by another route; the normalised 1.0 is the top of the
    // range, which is 5 as well. A setter that skipped the link or the publishing would fail under
    // its own name.
    const Case cases[] {
        { "normalised", [](Parameters::Connector& p) { p.setValueNotifyingHost(1.0f); } },
        { "value", [](Parameters::Connector& p) { p.setValue(1.0f); } },
        { "plain", [](Parameters::Connector& p) { p.setPlainValue(5.0f); } },
        { "text", [](Parameters::Connector& p) { p.setFromText("5"); } },
        { "index", [](Parameters::Connector& p) { p.setIndex(5); } },
    };
    for (const auto& c : cases)
    {
        OctaveRange octaves;
        // A maximum of 4 conflicts with the coming minimum of 5, so the push to 6 is visible for
        // every setter.
        octaves.max = 4;
        auto minParam = octaves.getMinParam();
        c.set(minParam);
        EXPECT_EQ(octaves.min, 5) << c.name;
        EXPECT_EQ(octaves.max, 6) << c.name;
        EXPECT_EQ(audioRange(octaves), std::make_pair(7, 8)) << c.name;
    }
}

TEST(OctaveRange, MenuChoiceUpdatesTheAudioRange)
{
    OctaveRange octaves;
    auto maxParam = octaves.getMaxParam();
    auto menu = maxParam.getMenuChoices();
    ASSERT_FALSE(menu.subItems.empty());
    menu.subItems.front().func(); // the first listed maximum, 0
    EXPECT_EQ(octaves.max, 0);
    EXPECT_EQ(octaves.min, -1);
    EXPECT_EQ(audioRange(octaves), std::make_pair(1, 2));
}

// Bug: the menus listed the indices 0 to 5 of both controls, so the minimum's -1 and the maximum's
// 6 could not be chosen and the minimum's texts named the wrong octaves.
TEST(OctaveRange, MenusOfferEveryOctaveOfTheirRangeWithTheCurrentOneTicked)
{
    struct Case
    {
        const char* name;
        Parameters::Connector (OctaveRange::*make)();
        int first;
        int last;
        int current;
    };
    const Case cases[] { { "minimum", &OctaveRange::getMinParam, -1, 5, -1 },
                         { "maximum", &OctaveRange::getMaxParam, 0, 6, 6 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OctaveRange octaves;
        auto control = (octaves.*c.make)();
        const auto menu = control.getMenuChoices();
        // Both ranges hold seven octaves: 5 - (-1) + 1 and 6 - 0 + 1.
        ASSERT_EQ((int) menu.subItems.size(), c.last - c.first + 1);
        for (int i = 0; i < (int) menu.subItems.size(); ++i)
        {
            const auto& item = menu.subItems[(size_t) i];
            EXPECT_EQ(item.name, juce::String(c.first + i));
            EXPECT_EQ(item.isSelected(), c.first + i == c.current) << item.name;
        }
    }

    // Choosing an entry runs the link rule and the published range, like any other setter.
    OctaveRange octaves;
    octaves.min = 2;
    octaves.max = 3;
    auto minParam = octaves.getMinParam();
    auto menu = minParam.getMenuChoices();
    // Entry 5 of a menu that starts at -1 is octave 4. The maximum 3 is then too low and moves to
    // 5, which publishes 6 and 7.
    menu.subItems[5].func(); // "4"
    EXPECT_EQ(octaves.min, 4);
    EXPECT_EQ(octaves.max, 5);
    EXPECT_EQ(audioRange(octaves), std::make_pair(6, 7));
    EXPECT_TRUE(minParam.getMenuChoices().subItems[5].isSelected());
}

TEST(OctaveRange, StoredLimitsAreKeptToTheControlsRanges)
{
    struct Case
    {
        nlohmann::json stored;
        int min;
        int max;
        std::pair<int, int> audio;
    };
    // The second case keeps the crossed limits 4 and 1, but its published high is raised to the
    // low: 4 + 2 = 6 against 1 + 2 = 3 gives 6 and 6. In the fourth, 9 and -7 are first clamped to
    // 5 and 0, which gives 7 and 7. A missing "Min" leaves the default of -1.
    const Case cases[] {
        { { { "Min", 0 }, { "Max", 3 } }, 0, 3, { 2, 5 } },
        { { { "Min", 4 }, { "Max", 1 } }, 4, 1, { 6, 6 } },
        { { { "Min", -40 }, { "Max", 99 } }, -1, 6, { 1, 8 } },
        { { { "Min", 9 }, { "Max", -7 } }, 5, 0, { 7, 7 } },
        { { { "Max", 2 } }, -1, 2, { 1, 4 } },
    };
    for (const auto& c : cases)
    {
        OctaveRange octaves;
        auto doc = c.stored;
        Json::Loader loader({ 1, 2 }, doc);
        octaves.reflect(loader);
        EXPECT_EQ(octaves.min, c.min) << doc.dump();
        EXPECT_EQ(octaves.max, c.max) << doc.dump();
        EXPECT_EQ(audioRange(octaves), c.audio) << doc.dump();
    }
}
} // namespace
