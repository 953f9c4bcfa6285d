/*
 * Tests a parameter for the host that stands in front of another one, its target. Sets, texts and
 * defaults go through to the target, and the target's changes and gestures come back to the
 * forwarding parameter's listeners. The rest is about lifetime: a target without a processor is
 * adopted and dies with the forwarding parameter, while one that has a processor stays there.
 * ParamHolder's registered flag records that a processor has taken over, so that the holder no
 * longer deletes.
 */
#include "plugin/params/ForwardingParameter.h"
#include "plugin/params/InnerProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace Kesh::Audio;

// A target that tells when it is deleted.
struct TrackedBool : juce::AudioParameterBool
{
    TrackedBool(const juce::ParameterID& id, const juce::String& name, bool& deletedFlag)
        : juce::AudioParameterBool(id, name, false), deleted(deletedFlag)
    {
    }
    ~TrackedBool() override { deleted = true; }
    // Refers to the test's own variable, which must therefore outlive the parameter: the
    // destructor writes to it.
    bool& deleted;
};

// Keeps values and gesture starts in order of arrival, so a test can compare the whole sequence
// and notice extra calls.
struct Ear : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged(int, float v) override { values.push_back(v); }
    void parameterGestureChanged(int, bool starting) override { gestures.push_back(starting); }
    std::vector<float> values;
    std::vector<bool> gestures;
};

TEST(ForwardingParameter, ReportsTheTargetsNameUntilItHasItsOwn)
{
    ParamHolder<juce::AudioParameterFloat> tune { "Tune", "Tune", 430.0f, 450.0f, 440.0f };
    ForwardingParameter forwarding(juce::ParameterID { "Master-Tune", 1 }, tune);
    EXPECT_EQ(forwarding.getName(100), "Tune");
    // The target's name is cut to the length asked for, but a name set with setName() comes back
    // whole, even for a limit of 2.
    EXPECT_EQ(forwarding.getName(2), "Tu");
    forwarding.setName("Master Tune");
    EXPECT_EQ(forwarding.getName(2), "Master Tune");
    EXPECT_EQ(forwarding.getParameterID(), "Master-Tune");
    EXPECT_EQ(forwarding.getVersionHint(), 1);
    EXPECT_EQ(forwarding.getCurrentValueAsText(), "440.00");
    EXPECT_EQ(forwarding.getText(0.0f, 100), "430.00");
    // (445 - 430) / (450 - 430) = 0.75; the default of 440 gives 0.5 in the same way.
    EXPECT_FLOAT_EQ(forwarding.getValueForText("445"), 0.75f);
    EXPECT_FLOAT_EQ(forwarding.getDefaultValue(), 0.5f);
    EXPECT_EQ(forwarding.isDiscrete(), tune.get()->isDiscrete());
    EXPECT_FALSE(forwarding.isBoolean());
}

TEST(ForwardingParameter, AdoptsATargetThatBelongsToNoProcessor)
{
    bool deleted = false;
    {
        ParamHolder<TrackedBool> holder { "Retrigger", "Retrigger", deleted };
        {
            ForwardingParameter forwarding(juce::ParameterID { "Retrigger", 1 }, holder);
            EXPECT_TRUE(holder.registered);
            // JUCE gives a parameter an index of 0 or more once it is in a processor; before that
            // it is -1.
            EXPECT_GE(holder.get()->getParameterIndex(), 0);
            EXPECT_TRUE(forwarding.isBoolean());
        }
        // The holder is still alive here, so the deletion came from the forwarding parameter. With
        // registered set, the holder will not delete a second time.
        EXPECT_TRUE(deleted);
    }
}

TEST(ForwardingParameter, LeavesATargetOfAnotherProcessorThere)
{
    bool deleted = false;
    auto owner = createInnerProcessor();
    ParamHolder<TrackedBool> holder { "Enable", "Enable", deleted };
    owner->addParameter(holder.get());
    // addParameter() knows nothing of the holder, so the flag is set by hand; otherwise holder and
    // processor would both delete the target.
    holder.registered = true;
    {
        ForwardingParameter forwarding(juce::ParameterID { "OSC-1-Enable", 1 }, holder);
        forwarding.setValue(1.0f);
        EXPECT_TRUE(holder.parameter->get());
    }
    EXPECT_FALSE(deleted);
    owner.reset();
    EXPECT_TRUE(deleted);
}

TEST(ForwardingParameter, RelaysMessageThreadChangesAndGesturesOnly)
{
    ParamHolder<juce::AudioParameterInt> octave { "Octave", "Octave", -3, 3, 0 };
    ForwardingParameter forwarding(juce::ParameterID { "Octave", 1 }, octave);
    Ear ear;
    forwarding.addListener(&ear);

    forwarding.setValue(1.0f); // a host set is not echoed back
    EXPECT_TRUE(ear.values.empty());
    EXPECT_EQ(octave.parameter->get(), 3);

    // 0.5 on the range -3 to 3 is octave 0. Listeners receive the normalised value, not the
    // octave.
    octave.get()->setValueNotifyingHost(0.5f);
    EXPECT_EQ(ear.values, (std::vector<float> { 0.5f }));

    // A change made on another thread is not relayed, so the count stays at one, yet getValue()
    // sees it because it reads the target.
    std::thread([&] { octave.get()->setValueNotifyingHost(0.0f); }).join();
    EXPECT_EQ(ear.values.size(), 1u);
    EXPECT_EQ(forwarding.getValue(), 0.0f);

    octave.get()->beginChangeGesture();
    octave.get()->endChangeGesture();
    EXPECT_EQ(ear.gestures, (std::vector<bool> { true, false }));
    // The ear is destroyed before the forwarding parameter, so it must be removed first.
    forwarding.removeListener(&ear);
}

TEST(ForwardingParameter, OutlivingTheTargetsHolderAndProcessorIsSafe)
{
    // As in a plug-in: the main processor's forwarding parameters die after the state whose lists
    // held (and whose inner processor owned) their targets.
    auto mainProcessor = createInnerProcessor();
    {
        auto targetOwner = createInnerProcessor();
        ParamHolder<juce::AudioParameterBool> enable { "Enable", "Enable", false };
        targetOwner->addParameter(enable.get());
        enable.registered = true;
        mainProcessor->addParameter(new ForwardingParameter(juce::ParameterID { "Filter-Enable", 1 }, enable));
    }
    // The target went with its own processor at the end of the block. The forwarding parameter
    // dies here and must not reach for it.
    mainProcessor.reset();
    SUCCEED();
}
} // namespace
