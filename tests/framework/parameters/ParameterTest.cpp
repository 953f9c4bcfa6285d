/*
 * Tests the forms that the base parameter builds from a few overridden methods. PlainValue
 * supplies the value, the final setter and the step information, and logs sets and gestures in
 * calling order, so the tests can check both the resulting value and the path to it. Values go in
 * as number, index, bool or text and come out as views, menus or JSON, where the stored form is
 * the text.
 */
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "framework/parameters/DefaultGesture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace Kesh;
using Parameters::DefaultGesture;

// The smallest kind: a float that keeps every base form.
struct PlainValue : DefaultGesture
{
    float value = 0.0f;
    bool discrete = false;
    int steps = Parameters::Parameter::continuousSteps;
    std::vector<std::string> calls;

    float getValue() const override { return value; }
    void setValueNotifyingHost(float v) override
    {
        calls.push_back("set " + std::to_string(v));
        value = v;
    }
    bool isDiscrete() const override { return discrete; }
    int getNumSteps() const override { return steps; }
    void beginGesture() override
    {
        calls.push_back("begin");
        // The base version still has to run for the gesture state; this override just adds the log
        // entry.
        DefaultGesture::beginGesture();
    }
    void endGesture() override
    {
        calls.push_back("end");
        DefaultGesture::endGesture();
    }
};

TEST(ParametersBase, EverySetterEndsInSetValueNotifyingHost)
{
    PlainValue p;
    p.setValue(0.25f);
    p.setPlainValue(0.5f);
    p.setBool(true);
    p.setBool(false);
    // An index is passed on as a plain number with no clamping: 3 arrives as 3.000000.
    p.setIndex(3);
    EXPECT_EQ(p.calls, (std::vector<std::string> { "set 0.250000", "set 0.500000", "set 1.000000", "set 0.000000", "set 3.000000" }));
}

TEST(ParametersBase, ViewsOfTheValue)
{
    PlainValue p;
    p.value = 2.9f;
    EXPECT_EQ(p.getIndex(), 2);
    // Truncation goes towards zero; rounding down would give -3.
    p.value = -2.9f;
    EXPECT_EQ(p.getIndex(), -2);
    p.value = 0.5f;
    EXPECT_FALSE(p.getBool());
    p.value = 0.51f;
    EXPECT_TRUE(p.getBool());
    EXPECT_EQ(p.getCurrentText(), "0.51");
    EXPECT_EQ(p.getText(1.0f / 3.0f), "0.333333");
    EXPECT_FALSE(p.isHostParameter());
    EXPECT_EQ(p.getDefaultValue(), 0.0f);
    EXPECT_EQ(p.getName(), "");
}

TEST(ParametersBase, SetFromTextTakesTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        float plain;
    };
    const Case cases[] = {
        { "12.5 dB", 12.5f }, { "abc", 0.0f }, { "", 0.0f }, { "  -3x", -3.0f }, { "1e2", 100.0f }, { "dB 4", 0.0f },
        { "+2.5", 2.5f }, { ".5", 0.5f }, { "1e-99999999999", 0.0f }, { "-1e-4000", 0.0f },
    };
    for (const auto& c : cases)
    {
        PlainValue p;
        // Starts away from 0, so a text without a leading number is seen to set 0 and not to leave
        // the value alone.
        p.value = 7.0f;
        p.setFromText(c.text);
        EXPECT_FLOAT_EQ(p.getPlainValue(), c.plain) << c.text;
    }

    // Exponents past any range (in a broken preset) read as infinite, without overflow on the way.
    for (const auto* text : { "1e308000000000000", "-2E99999999999999999999 dB", "+1e400" })
    {
        const auto value = Parameters::leadingNumber(text);
        EXPECT_TRUE(std::isinf(value)) << text;
        // The sign has to survive the overflow: the text starting with -2 gives minus infinity.
        EXPECT_EQ(value < 0.0, text[0] == '-') << text;
    }
}

TEST(ParametersBase, ContinuousParameterHasAnEmptyMenuAndNoIndexTexts)
{
    PlainValue p;
    const auto menu = p.getMenuChoices();
    EXPECT_EQ(menu.kind, MenuItems::Item::subMenu);
    EXPECT_EQ(menu.name, "");
    EXPECT_TRUE(menu.subItems.empty());
    EXPECT_EQ(p.getTextForIndex(1), "");
}

TEST(ParametersBase, DiscreteMenuListsEveryIndexAndSelectsItInAGesture)
{
    PlainValue p;
    p.discrete = true;
    p.steps = 2;
    auto menu = p.getMenuChoices();
    ASSERT_EQ(menu.subItems.size(), 2u);
    EXPECT_EQ(menu.subItems[0].name, "0");
    EXPECT_EQ(menu.subItems[1].name, "0.5");
    for (const auto& item : menu.subItems)
    {
        EXPECT_EQ(item.kind, MenuItems::Item::entry);
        EXPECT_FALSE(item.undoable);
        EXPECT_TRUE(item.isEnabled());
    }

    // Selection is worked out when asked, so the same menu follows the change made by func()
    // below.
    EXPECT_TRUE(menu.subItems[0].isSelected());
    p.calls.clear();
    // Entry 1 is named 0.5 but sets its index, 1, inside one gesture.
    menu.subItems[1].func();
    EXPECT_EQ(p.calls, (std::vector<std::string> { "begin", "set 1.000000", "end" }));
    EXPECT_TRUE(menu.subItems[1].isSelected());
    EXPECT_FALSE(menu.subItems[0].isSelected());
}

TEST(ParametersBase, ReflectsItsCurrentTextUnderValue)
{
    PlainValue p;
    p.value = 0.75f;
    Json::Saver saver;
    p.reflect(saver);
    EXPECT_EQ(saver.getJson(), nlohmann::json({ { "value", "0.75" } }));

    auto stored = saver.getJson();
    PlainValue q;
    Json::Loader loader({ 1, 0 }, stored);
    q.reflect(loader);
    EXPECT_FLOAT_EQ(q.value, 0.75f);
}

TEST(ParametersBase, LoadingWithoutAValueSetsZero)
{
    PlainValue p;
    p.value = 0.75f;
    // A missing value does not keep the old 0.75: loading sets 0, just as setting from empty text
    // does.
    nlohmann::json stored = nlohmann::json::object();
    Json::Loader loader({}, stored);
    p.reflect(loader);
    EXPECT_EQ(p.value, 0.0f);
}
} // namespace
