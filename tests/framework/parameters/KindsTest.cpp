/*
 * Tests the concrete parameter kinds: on/off views over a bool, an atomic or a pair of functions,
 * integer views over a range, and a state tied to one value of another parameter. The tests mostly
 * write through a normalised, plain, index or text form and then read the underlying variable. The
 * views refer to that variable and do not hold it, so it has to outlive them. The last test covers
 * the helper that adds a function to a whole menu tree.
 */
#include "framework/core/Atomic.h"
#include "framework/parameters/AtomicBool.h"
#include "framework/parameters/BoolFunc.h"
#include "framework/parameters/BoolRef.h"
#include "framework/parameters/ConnectedState.h"
#include "framework/parameters/IntLike.h"
#include "framework/parameters/MenuFunctions.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Parameters;

TEST(ParametersBoolRef, TextsAndIndices)
{
    bool value = false;
    BoolRef p(value);
    struct Case
    {
        int index;
        const char* text;
    };
    // Out-of-range indices still give a text: 0 and below read as Off, 1 and above as On.
    for (const auto& c : { Case { -1, "Off" }, Case { 0, "Off" }, Case { 1, "On" }, Case { 2, "On" }, Case { 17, "On" } })
        EXPECT_EQ(p.getTextForIndex(c.index), c.text) << c.index;
    EXPECT_EQ(p.getText(0.5f), "Off");
    EXPECT_EQ(p.getText(0.51f), "On");
    EXPECT_EQ(p.getCurrentText(), "Off");
    EXPECT_TRUE(p.isDiscrete());
    EXPECT_EQ(p.getNumSteps(), 2);

    auto menu = p.getMenuChoices();
    ASSERT_EQ(menu.subItems.size(), 2u);
    EXPECT_EQ(menu.subItems[0].name, "Off");
    EXPECT_EQ(menu.subItems[1].name, "On");
    menu.subItems[1].func();
    EXPECT_TRUE(value);
    EXPECT_EQ(p.getCurrentText(), "On");
}

TEST(ParametersBoolRef, SetsFromValueAndFromText)
{
    bool value = false;
    BoolRef p(value);
    p.setValueNotifyingHost(0.51f);
    EXPECT_TRUE(value);
    p.setValueNotifyingHost(0.5f);
    EXPECT_FALSE(value);
    // Its stored text "On" has no leading number and so reads back as off.
    p.setFromText("1");
    EXPECT_TRUE(value);
    p.setFromText("On");
    EXPECT_FALSE(value);
}

TEST(ParametersAtomicBool, ReadsAndExchangesTheFlag)
{
    Kesh::Atomic<bool> flag { true };
    AtomicBool p(flag);
    EXPECT_EQ(p.getValue(), 1.0f);
    p.setValueNotifyingHost(0.2f);
    EXPECT_FALSE(flag.load());
    p.beginGesture();
    EXPECT_TRUE(p.isGestureActive());
    p.endGesture();
    EXPECT_FALSE(p.isGestureActive());
}

TEST(ParametersFuncToggle, EverySetRunsTheFunctionAndItStaysOff)
{
    int runs = 0;
    FuncToggleParam p([&] { ++runs; });
    // A set to 0 runs the function as well, and the value still reads 0 after setBool(true).
    p.setValueNotifyingHost(0.0f);
    EXPECT_EQ(runs, 1);
    p.setBool(true);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(p.getValue(), 0.0f);
    EXPECT_FALSE(p.getBool());
}

TEST(ParametersBoolFunc, GoesThroughGetterAndSetter)
{
    bool state = false;
    BoolFunc p([&] { return state; }, [&](bool b) { state = b; });
    p.setValueNotifyingHost(0.7f);
    EXPECT_TRUE(state);
    EXPECT_EQ(p.getValue(), 1.0f);
    EXPECT_FALSE(p.isDiscrete());
}

TEST(ParametersIntRef, SetIntWrapsOnePastEitherEnd)
{
    struct Case
    {
        float start, end;
        int given, stored;
    };
    // Both ends are valid values here: in 0..6, 6 is kept, 7 goes to 0 and -1 goes to 6.
    const Case cases[] = {
        { 0, 6, 7, 0 }, { 0, 6, -1, 6 }, { 0, 6, 6, 6 }, { 0, 6, 3, 3 }, { 1, 128, 129, 1 }, { 1, 128, 0, 128 }, { -1, 5, 6, -1 }, { -1, 5, -2, 5 },
    };
    for (const auto& c : cases)
    {
        // 100 matches none of the expected results, so a set that did nothing would show.
        int value = 100;
        IntRef<int> p(value, { c.start, c.end });
        p.setInt(c.given);
        EXPECT_EQ(value, c.stored) << c.start << ".." << c.end << " given " << c.given;
    }
}

TEST(ParametersIntRef, ListsTheHalfOpenRange)
{
    int value = 1;
    IntRef<int> p(value, { 1.0f, 128.0f });
    // Listing leaves out the end that setInt accepts: 128 - 1 gives 127 entries, 1 to 127.
    EXPECT_EQ(p.getNumSteps(), 127);
    const auto texts = p.getChoiceTexts();
    ASSERT_EQ(texts.size(), 127u);
    EXPECT_EQ(texts.front(), "1");
    EXPECT_EQ(texts.back(), "127");

    int other = 0;
    IntRef<int> fromZero(other, { 0.0f, 16.0f });
    const auto menu = fromZero.getMenuChoices();
    ASSERT_EQ(menu.subItems.size(), 16u);
    EXPECT_EQ(menu.subItems.front().name, "0");
    EXPECT_EQ(menu.subItems.back().name, "15");
}

TEST(ParametersIntRef, NormalisedValueIsTheProportionOfTheFullRange)
{
    int value = 8;
    IntRef<int> p(value, { 0.0f, 16.0f });
    EXPECT_FLOAT_EQ(p.getValue(), 0.5f);
    EXPECT_EQ(p.getCurrentText(), "8");
    EXPECT_EQ(p.getPlainValue(), 8.0f);
    EXPECT_EQ(p.getIndex(), 8);
    EXPECT_EQ(p.getText(0.25f), "4");
    EXPECT_EQ(p.getText(2.0f), "16"); // clamped to 0..1 first

    p.setValueNotifyingHost(0.51f);
    EXPECT_EQ(value, 8);
    // Held at the lower end; an integer below the range would have wrapped to 16 instead.
    p.setValueNotifyingHost(-1.0f);
    EXPECT_EQ(value, 0);
    p.setPlainValue(3.9f);
    EXPECT_EQ(value, 3);
    p.setFromText("12 steps");
    EXPECT_EQ(value, 12);
}

TEST(ParametersIntRef, WorksOverAnAtomicInt)
{
    Kesh::CopyableAtomic<int> note { 60 };
    IntRef<Kesh::CopyableAtomic<int>> p(note, { -1.0f, 127.0f });
    EXPECT_EQ(p.getInt(), 60);
    // The index is the value itself, not an offset from the start: 128 is one past 127 and wraps
    // to -1, where an offset would give 127.
    p.setIndex(128);
    EXPECT_EQ(note.load(), -1);
}

TEST(ParametersIntLike, AFullNormalisedSetReachesTheUpperEnd)
{
    struct Recorder : IntLike
    {
        int getInt() const override { return 0; }
        void setInt(int) override {}
        // Records the index as it arrives, before any wrapping, so the test sees 1.0 become 16,
        // the end of the range itself.
        void setIndex(int i) override { indices.push_back(i); }
        std::vector<int> indices;
    } p;
    p.setValueNotifyingHost(1.0f);
    p.setValueNotifyingHost(0.0f);
    EXPECT_EQ(p.indices, (std::vector<int> { 16, 0 }));
    EXPECT_EQ(p.getNumSteps(), 16);
}

TEST(ParametersConnectedState, IsOnWhileTheTargetHoldsItsValue)
{
    int brush = 2;
    // On writes 2 to brush and off writes 0; the state reads as on while brush equals 2. The
    // connector shares ownership of the IntRef, which itself just refers to brush.
    ConnectedState pencil(Connector(std::make_shared<IntRef<int>>(brush, juce::Range<float> { 0.0f, 3.0f })), 2, 0);
    EXPECT_EQ(pencil.getValue(), 1.0f);
    pencil.setValueNotifyingHost(0.0f);
    EXPECT_EQ(brush, 0);
    EXPECT_EQ(pencil.getValue(), 0.0f);
    pencil.setBool(true);
    EXPECT_EQ(brush, 2);
    EXPECT_FALSE(pencil.isHostParameter());
    pencil.beginGesture();
    EXPECT_TRUE(pencil.isGestureActive());
    pencil.endGesture();
    EXPECT_EQ(pencil.getCurrentText(), "1");
}

TEST(ParametersMenuFunctions, SetRecursiveFuncRunsAfterEachEntrysOwnFunction)
{
    std::vector<std::string> calls;
    MenuItems::Item menu { juce::String("Sub") };
    menu.func = [&] { calls.push_back("menu"); };
    for (auto name : { "a", "b" })
    {
        MenuItems::Item item;
        item.name = name;
        // name is captured by value because the function outlives this loop pass; calls is shared
        // by reference.
        item.func = [&calls, name] { calls.push_back(name); };
        menu.subItems.push_back(item);
    }
    // Called once the entries are in place, so both they and the menu itself are extended. The
    // second call adds to the result of the first, which gives the order own function, first,
    // second.
    Parameters::setRecursiveFunc(menu, [&] { calls.push_back("first"); });
    Parameters::setRecursiveFunc(menu, [&] { calls.push_back("second"); });

    menu.subItems[0].func();
    menu.subItems[1].func();
    menu.func();
    EXPECT_EQ(calls, (std::vector<std::string> { "a", "first", "second", "b", "first", "second", "menu", "first", "second" }));
}
} // namespace
