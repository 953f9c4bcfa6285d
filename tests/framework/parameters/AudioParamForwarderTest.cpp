/*
 * Checks the classes that stand between controls and JUCE host parameters, and the menus built for
 * those parameters. A listener on the parameter records what a host would hear, so the tests can
 * tell a silent change from a reported one and count gestures. The menu tests run the entries'
 * functions directly. The forwarder tests go through connectors, which follow the parameter's
 * gestures and must stop listening when they are destroyed.
 */
#include "framework/parameters/AudioParamForwarderBase.h"
#include "framework/parameters/Connector.h"
#include "framework/parameters/HostParameterMenus.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Parameters;

// Records what a host would hear of a parameter.
struct HostEar : juce::AudioProcessorParameter::Listener
{
    // The parameter keeps a pointer to this listener until the destructor removes it. The tests
    // therefore declare the parameter first, so that it outlives the listener.
    explicit HostEar(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~HostEar() override { parameter.removeListener(this); }

    // The value is the normalised one from 0 to 1, not the parameter's own range.
    void parameterValueChanged(int, float v) override { values.push_back(v); }
    void parameterGestureChanged(int, bool starting) override { gestures.push_back(starting ? "begin" : "end"); }

    juce::AudioProcessorParameter& parameter;
    std::vector<float> values;
    std::vector<std::string> gestures;
};

// The default index is also the current choice of the new parameter, which lets the tests start
// from any entry.
juce::AudioParameterChoice makeChoice(int defaultIndex = 0)
{
    return { juce::ParameterID { "Mode", 1 }, "Mode", { "First", "Second", "Third" }, defaultIndex };
}

std::vector<juce::String> namesOf(const MenuItems::Item& menu)
{
    std::vector<juce::String> names;
    for (const auto& item : menu.subItems)
        names.push_back(item.name);
    return names;
}

TEST(ParametersHostMenus, ChoiceMenuListsTheChoicesLastFirst)
{
    auto choice = makeChoice(1);
    for (auto& menu : { getMenuChoicesFor(choice), AudioChoiceForwarder(choice).getMenuChoices(), AudioParamForwarderBase(choice).getMenuChoices() })
    {
        EXPECT_EQ(menu.kind, MenuItems::Item::subMenu);
        EXPECT_EQ(namesOf(menu), (std::vector<juce::String> { "Third", "Second", "First" }));
        for (const auto& item : menu.subItems)
            EXPECT_TRUE(item.undoable);
        EXPECT_FALSE(menu.subItems[0].isSelected());
        // The menu runs backwards, so entry 1 of 3 is choice 2 - 1 = 1, the current one.
        EXPECT_TRUE(menu.subItems[1].isSelected());
    }
}

TEST(ParametersHostMenus, ChoosingTheCurrentChoiceSendsNothingButBracketsAGesture)
{
    auto choice = makeChoice(1);
    HostEar ear(choice);
    auto menu = getMenuChoicesFor(choice);
    // Entry 1 is the current choice "Second": the gesture is opened and closed, but no value is
    // sent.
    menu.subItems[1].func();
    EXPECT_TRUE(ear.values.empty());
    EXPECT_EQ(ear.gestures, (std::vector<std::string> { "begin", "end" }));

    // Entry 0 is "Third", choice 2 of 0 to 2, which is 2 / 2 = 1.0 as a normalised value.
    menu.subItems[0].func();
    EXPECT_EQ(choice.getIndex(), 2);
    EXPECT_EQ(ear.values, (std::vector<float> { 1.0f }));
    EXPECT_EQ(ear.gestures.size(), 4u);
}

TEST(ParametersHostMenus, IntegerMenuListsTheRangeDescendingInclusive)
{
    juce::AudioParameterInt octave(juce::ParameterID { "Octave", 1 }, "Octave", 1, 4, 2);
    HostEar ear(octave);
    // The forwarder is a temporary that is gone after this line, so the menu and its functions
    // have to work without it.
    auto menu = AudioParamForwarderBase(octave).getMenuChoices();
    EXPECT_EQ(namesOf(menu), (std::vector<juce::String> { "4", "3", "2", "1" }));
    EXPECT_TRUE(menu.subItems[2].isSelected());
    EXPECT_TRUE(menu.subItems[2].undoable);

    // Entry 2 is 4 - 2 = 2, the current value, so choosing it sends nothing.
    menu.subItems[2].func();
    EXPECT_TRUE(ear.values.empty());
    menu.subItems[0].func();
    EXPECT_EQ(octave.get(), 4);
    EXPECT_EQ(ear.values.size(), 1u);
    // Unlike the entries of a choice menu, integer entries open no gesture around the change.
    EXPECT_TRUE(ear.gestures.empty());
}

TEST(ParametersHostMenus, SetChoiceIndexWrapsAndAlwaysSends)
{
    struct Case
    {
        int from, given, selected;
    };
    // With three choices, 3 wraps to 0 and -1 to 2. The case 1, 1, 1 selects what is already
    // current and must still send one value.
    for (const auto& c : { Case { 0, 3, 0 }, Case { 1, 3, 0 }, Case { 0, -1, 2 }, Case { 1, 1, 1 }, Case { 0, 2, 2 } })
    {
        auto choice = makeChoice(c.from);
        HostEar ear(choice);
        setChoiceIndex(choice, c.given);
        EXPECT_EQ(choice.getIndex(), c.selected) << c.given;
        EXPECT_EQ(ear.values.size(), 1u) << c.given;
    }
}

TEST(ParametersAudioParamForwarder, OnlySetValueLeavesTheHostUninformed)
{
    juce::AudioParameterFloat gain(juce::ParameterID { "Gain", 1 }, "Gain", 0.0f, 10.0f, 5.0f);
    HostEar ear(gain);
    Connector c(gain);

    // The parameter itself changes, 0.1 of the range 0 to 10 being 1.0, but its listeners aren't
    // called.
    c.setValue(0.1f);
    EXPECT_TRUE(ear.values.empty());
    EXPECT_FLOAT_EQ(gain.get(), 1.0f);

    c.setValueNotifyingHost(0.2f);
    c.setBool(true);
    c.setFromText("2.5");
    // True is sent as 1.0 and the text "2.5" as 2.5 / 10 = 0.25; the earlier 0.1 is missing from
    // the list.
    EXPECT_EQ(ear.values, (std::vector<float> { 0.2f, 1.0f, 0.25f }));
    EXPECT_EQ(c.getCurrentText(), gain.getCurrentValueAsText());
    juce::AudioProcessorParameter& host = gain;
    EXPECT_EQ(c.getText(0.5f), host.getText(0.5f, 30));
    EXPECT_FLOAT_EQ(c.getDefaultValue(), 0.5f);
    EXPECT_EQ(c.getNumSteps(), host.getNumSteps());
    EXPECT_TRUE(c.isHostParameter());
    EXPECT_FALSE(c.isDiscrete());
    // A float parameter has no list of choices, so index texts are empty and so is the menu.
    EXPECT_EQ(c.getTextForIndex(1), "");
    EXPECT_TRUE(c.getMenuChoices().subItems.empty());
}

TEST(ParametersAudioParamForwarder, IntegerIndicesSkipTheCurrentValue)
{
    juce::AudioParameterInt transpose(juce::ParameterID { "Transpose", 1 }, "Transpose", -12, 12, 0);
    HostEar ear(transpose);
    Connector c(transpose);
    c.setIndex(0);
    EXPECT_TRUE(ear.values.empty());
    c.setIndex(5);
    EXPECT_EQ(transpose.get(), 5);
    // The index is the integer value itself, not its distance from the minimum, which would be 17.
    EXPECT_EQ(c.getIndex(), 5);
    // Normalised, 40 is (40 + 12) / 24, about 2.17, which is cut to 1 and so gives 12.
    c.setIndex(40); // limited by the normalised range
    EXPECT_EQ(transpose.get(), 12);
    EXPECT_EQ(ear.values.size(), 2u);
}

TEST(ParametersAudioParamForwarder, GesturesReachTheHostOnce)
{
    juce::AudioParameterFloat gain(juce::ParameterID { "Gain", 1 }, "Gain", 0.0f, 1.0f, 0.0f);
    HostEar ear(gain);
    Connector first(gain);
    // The copy is a second connector on the same parameter, so both see the same gesture.
    Connector second(first);

    first.beginGesture();
    // JUCE expects an end between two begins on one parameter, so a second begin must not be
    // passed on while the gesture is open.
    second.beginGesture();
    EXPECT_TRUE(first.isGestureActive());
    first.endGesture();
    second.endGesture();
    EXPECT_EQ(ear.gestures, (std::vector<std::string> { "begin", "end" }));
    EXPECT_FALSE(first.isGestureActive());
}

TEST(ParametersAudioParamForwarder, FollowsAGestureReportedByTheHostParameter)
{
    juce::AudioParameterFloat gain(juce::ParameterID { "Gain", 1 }, "Gain", 0.0f, 1.0f, 0.0f);
    HostEar ear(gain);
    Connector c(gain);
    // Begun on the parameter directly, past the connector, which learns of it only as a listener.
    gain.beginChangeGesture();
    EXPECT_TRUE(c.isGestureActive());
    c.beginGesture(); // already open: not opened again
    gain.endChangeGesture();
    EXPECT_FALSE(c.isGestureActive());
    EXPECT_EQ(ear.gestures, (std::vector<std::string> { "begin", "end" }));
}

TEST(ParametersAudioParamForwarder, NameIsLimitedToThirtyCharacters)
{
    const juce::String longName = "A parameter name of forty characters ok";
    ASSERT_EQ(longName.length(), 39);
    juce::AudioParameterFloat p(juce::ParameterID { "Long", 1 }, longName + "!", 0.0f, 1.0f, 0.0f);
    // The full name has 39 + 1 = 40 characters; the connector cuts it to the first 30.
    EXPECT_EQ(Connector(p).getName(), longName.substring(0, 30));
}

TEST(ParametersAudioChoiceForwarder, ChoiceTextsOutsideTheListAreEmpty)
{
    auto choice = makeChoice();
    AudioChoiceForwarder view(choice);
    EXPECT_EQ(view.getChoiceText(0), "First");
    EXPECT_EQ(view.getChoiceText(2), "Third");
    EXPECT_EQ(view.getChoiceText(3), "");
    EXPECT_EQ(view.getChoiceText(-1), "");
    // Setting an index wraps, so -1 selects the last choice, whereas asking for the text of -1
    // above gives an empty string.
    view.setIndex(-1);
    EXPECT_EQ(view.getIndex(), 2);
}

TEST(ParametersAudioParamForwarder, StopsListeningWhenDestroyed)
{
    juce::AudioParameterFloat gain(juce::ParameterID { "Gain", 1 }, "Gain", 0.0f, 1.0f, 0.0f);
    {
        // Registered with the parameter here and destroyed at the closing brace, before the
        // parameter reports anything.
        Connector c(gain);
    }
    // A listener left behind would be called here after its death.
    gain.beginChangeGesture();
    gain.endChangeGesture();
    gain.setValueNotifyingHost(0.5f);
    // There is no value to compare: a stale listener would show as a crash or a memory checker's
    // report on the calls above.
    SUCCEED();
}
} // namespace
