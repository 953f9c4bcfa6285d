/*
 * Checks that a Connector puts plain values, atomics, host parameters and parameter objects behind
 * one interface, and that it either refers to a parameter or shares its ownership. Calls go
 * through the connector, and the tests read the wrapped object directly to see them arrive.
 * Lifetime is observed through flags that Tracked sets in its destructor. UpdatingConnector adds a
 * function that runs after a change, and the last tests copy it into a plain Connector to show
 * that the function travels with the copy.
 */
#include "framework/parameters/Connector.h"
#include "framework/parameters/DefaultGesture.h"
#include "framework/parameters/HostParameterHolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace Kesh;
using Parameters::Connector;
using Parameters::UpdatingConnector;

// A kind that tells when it dies and counts the setters that reach it.
struct Tracked : Parameters::DefaultGesture
{
    // Keeps a reference to the caller's flag, which can still be read once this object is gone.
    // Declare the flag first so that it is destroyed last.
    explicit Tracked(bool& destroyedFlag) : destroyed(destroyedFlag) {}
    ~Tracked() override { destroyed = true; }

    float getValue() const override { return value; }
    void setValueNotifyingHost(float v) override { value = v; }
    bool isDiscrete() const override { return true; }
    int getNumSteps() const override { return 3; }

    bool& destroyed;
    float value = 0.0f;
};

TEST(ParametersConnector, ACopyOfAReferringConnectorOwnsNothing)
{
    bool destroyed = false, sharedDestroyed = false;
    Tracked parameter(destroyed);
    Connector referring(parameter);
    Connector copy(referring);
    Connector assigned(std::make_shared<Tracked>(sharedDestroyed));
    // The assignment releases the last share of the old Tracked, whose destructor runs at once and
    // sets sharedDestroyed before the next line.
    assigned = referring;
    EXPECT_TRUE(sharedDestroyed); // the parameter it owned before
    EXPECT_FALSE(referring.ownsParameter());
    EXPECT_FALSE(copy.ownsParameter());
    EXPECT_FALSE(assigned.ownsParameter());
    EXPECT_EQ(&copy.getParameter(), &parameter);
    EXPECT_EQ(&assigned.getParameter(), &parameter);
}

TEST(ParametersConnector, ACopyOfAnOwningConnectorKeepsTheParameterAlive)
{
    bool destroyed = false;
    std::unique_ptr<Connector> copy;
    {
        // owning holds the sole share until the copy takes a second one, so the flag stays false
        // when this scope ends and turns true at copy.reset().
        Connector owning(std::make_shared<Tracked>(destroyed));
        copy = std::make_unique<Connector>(owning);
        EXPECT_TRUE(copy->ownsParameter());
    }
    EXPECT_FALSE(destroyed);
    copy->setValueNotifyingHost(0.5f);
    EXPECT_EQ(copy->getValue(), 0.5f);
    copy.reset();
    EXPECT_TRUE(destroyed);
}

TEST(ParametersConnector, PlainValuesAtomicsAndHostParametersArePresentedAndOwned)
{
    bool flag = false;
    Connector boolConnector(flag);
    boolConnector.setBool(true);
    EXPECT_TRUE(flag);
    EXPECT_EQ(boolConnector.getCurrentText(), "On");

    std::atomic<bool> shared { false };
    Connector atomicConnector(shared);
    atomicConnector.setValueNotifyingHost(0.9f);
    EXPECT_TRUE(shared.load());
    EXPECT_EQ(atomicConnector.getValue(), 1.0f);

    juce::AudioParameterFloat host(juce::ParameterID { "Gain", 1 }, "Gain", 0.0f, 1.0f, 0.25f);
    Connector hostConnector(host);
    EXPECT_TRUE(hostConnector.isHostParameter());
    EXPECT_FLOAT_EQ(hostConnector.getValue(), 0.25f);

    juce::AudioParameterChoice choice(juce::ParameterID { "Mode", 1 }, "Mode", { "A", "B", "C" }, 1);
    Connector choiceConnector(choice);
    choiceConnector.setIndex(5); // a choice view wraps past the end
    // 0 rules out clamping, which would give 2, and ignoring the call, which would leave 1.
    EXPECT_EQ(choice.getIndex(), 0);

    struct Holder : Parameters::HostParameterHolder
    {
        juce::AudioProcessorParameter* get() const override { return parameter; }
        juce::AudioProcessorParameter* parameter = nullptr;
    } holder;
    holder.parameter = &host;
    Connector holderConnector(holder);
    holderConnector.setValueNotifyingHost(0.75f);
    EXPECT_FLOAT_EQ(host.get(), 0.75f);

    // The wrapped values are locals of this test and must outlive the connectors. The ownership
    // reported here covers the object that presents a value, and a copy shares it.
    for (auto* c : { &boolConnector, &atomicConnector, &hostConnector, &choiceConnector, &holderConnector })
    {
        EXPECT_TRUE(c->ownsParameter());
        EXPECT_TRUE(Connector(*c).ownsParameter());
    }
}

TEST(ParametersConnector, ForwardsEveryOperation)
{
    bool destroyed = false;
    Tracked parameter(destroyed);
    Connector c(parameter);
    c.setPlainValue(0.5f);
    EXPECT_EQ(parameter.value, 0.5f);
    EXPECT_TRUE(c.isDiscrete());
    EXPECT_EQ(c.getNumSteps(), 3);
    EXPECT_EQ(c.getTextForIndex(1), parameter.getTextForIndex(1));
    EXPECT_EQ(c.getMenuChoices().subItems.size(), 3u);
    c.beginGesture();
    EXPECT_TRUE(parameter.isGestureActive());
    EXPECT_TRUE(c.isGestureActive());
    c.endGesture();
    EXPECT_FALSE(parameter.isGestureActive());
    c.setFromText("0.25");
    EXPECT_EQ(c.getPlainValue(), 0.25f);
}

TEST(ParametersUpdatingConnector, RunsItsUpdateAfterEveryChangeButTextEntry)
{
    bool destroyed = false;
    Tracked parameter(destroyed);
    int updates = 0;
    UpdatingConnector c(Connector(parameter), [&] { ++updates; });

    c.setValue(0.1f);
    c.setPlainValue(0.2f);
    c.setBool(true);
    c.setIndex(0);
    c.setValueNotifyingHost(0.3f);
    // Five setters make five updates: a setter that reached the parameter through another updating
    // one would count twice.
    EXPECT_EQ(updates, 5);

    c.setFromText("0.4");
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(parameter.value, 0.4f);

    auto menu = c.getMenuChoices();
    // Index 2 arrives as the plain value 2, and picking a menu entry counts as one change.
    menu.subItems[2].func();
    EXPECT_EQ(parameter.value, 2.0f);
    EXPECT_EQ(updates, 6);
}

// Controls keep plain Connector copies of what they are given; the update must survive that.
TEST(ParametersUpdatingConnector, APlainCopyKeepsTheUpdateAndTheParametersOwnership)
{
    bool destroyed = false;
    int updates = 0;
    std::optional<Connector> copy;
    {
        UpdatingConnector updating(Connector(std::make_shared<Tracked>(destroyed)), [&] { ++updates; });
        copy.emplace(updating);
    }
    // The UpdatingConnector is gone by now, so both the function and the share of the Tracked are
    // held by the copy.
    copy->setValue(0.5f);
    copy->setIndex(1);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(copy->getValue(), 1.0f);

    copy.reset();
    EXPECT_TRUE(destroyed);
}

TEST(ParametersUpdatingConnector, APlainCopyOverAReferredParameterUpdatesToo)
{
    bool destroyed = false;
    int updates = 0;
    Tracked parameter(destroyed);
    const Connector copy = UpdatingConnector(Connector(parameter), [&] { ++updates; });
    // Sets through a copy of the copy, and the update still runs just once.
    Connector(copy).setBool(true);
    EXPECT_EQ(parameter.value, 1.0f);
    EXPECT_EQ(updates, 1);
}
} // namespace
