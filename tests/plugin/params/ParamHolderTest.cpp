/*
 * Tests the holder that creates a parameter and deletes it again unless its registered flag says
 * that a processor has taken it over. It also checks what the holder passes to the parameter's
 * constructor, and that a Connector can be made directly from a holder.
 */
#include "framework/parameters/Connector.h"
#include "plugin/params/InnerProcessor.h"
#include "plugin/params/ParamHolder.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::Audio;

struct TrackedInt : juce::AudioParameterInt
{
    TrackedInt(const juce::ParameterID& id, const juce::String& name, bool& deletedFlag)
        : juce::AudioParameterInt(id, name, 0, 4, 0), deleted(deletedFlag)
    {
    }
    ~TrackedInt() override { deleted = true; }
    bool& deleted;
};

TEST(ParamHolder, DeletesItsParameterUnlessAProcessorTookItOver)
{
    bool deleted = false;
    {
        ParamHolder<TrackedInt> holder { "Steps", "Steps", deleted };
        EXPECT_FALSE(holder.registered);
        EXPECT_TRUE(holder.inPresets);
        EXPECT_TRUE(holder.inInstanceState);
    }
    EXPECT_TRUE(deleted);

    deleted = false;
    auto processor = createInnerProcessor();
    {
        ParamHolder<TrackedInt> holder { "Steps", "Steps", deleted };
        processor->addParameter(holder.get());
        // Set by hand after addParameter(); without it the holder would delete a parameter that
        // the processor still owns.
        holder.registered = true;
    }
    EXPECT_FALSE(deleted);
    processor.reset();
    EXPECT_TRUE(deleted);
}

TEST(ParamHolder, CreatesItsParameterWithVersionOne)
{
    ParamHolder<juce::AudioParameterFloat> bpm { "BPM", "BPM", 1.0f, 999.0f, 120.0f };
    ParamHolder<juce::AudioParameterChoice> key { "Key", "Key", juce::StringArray { "C", "Db", "D" }, 2 };
    EXPECT_EQ(bpm.parameter->getVersionHint(), 1);
    EXPECT_EQ(bpm.parameter->getParameterID(), "BPM");
    // The 0.01 comes from JUCE's constructor with a plain minimum and maximum.
    EXPECT_FLOAT_EQ(bpm.parameter->range.interval, 0.01f);
    EXPECT_FLOAT_EQ(bpm.parameter->get(), 120.0f);
    EXPECT_EQ(key.parameter->getIndex(), 2);
    EXPECT_EQ(key.get(), key.parameter);
}

TEST(ParamHolder, AConnectorOnAHolderViewsItsHostParameter)
{
    ParamHolder<juce::AudioParameterChoice> key { "Key", "Key", juce::StringArray { "C", "Db", "D" }, 0 };
    Kesh::Parameters::Connector connector(key);
    EXPECT_TRUE(connector.isHostParameter());
    EXPECT_TRUE(connector.ownsParameter());
    // An index below zero ends up on the last choice, here 2 of 0 to 2.
    connector.setIndex(-1);
    EXPECT_EQ(key.parameter->getIndex(), 2);
    EXPECT_EQ(connector.getCurrentText(), "D");
    // The menu begins with "D", although that is the last string in the list.
    EXPECT_EQ(connector.getMenuChoices().subItems.front().name, "D");
}
} // namespace
