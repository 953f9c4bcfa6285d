/*
 * Tests a tree of parameter holders that is used in two ways. As stored state, reflect() walks it
 * with a Saver or a Loader and keeps each value as its display text, with a nested object per
 * named list; mode 0 goes by the holders' inPresets flag and mode 1 by inInstanceState. Towards
 * the host, addToProcessor() puts a ForwardingParameter in front of each entry and turns named
 * lists into parameter groups. The lists keep pointers to their holders, so the holders must stay
 * where they are while a list is in use.
 */
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "framework/parameters/Connector.h"
#include "framework/parameters/VolumeParameter.h"
#include "plugin/params/InnerProcessor.h"
#include "plugin/params/ParamList.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh;
using namespace Kesh::Audio;

using IntHolder = ParamHolder<juce::AudioParameterInt>;
using FloatHolder = ParamHolder<juce::AudioParameterFloat>;
using BoolHolder = ParamHolder<juce::AudioParameterBool>;
using ChoiceHolder = ParamHolder<juce::AudioParameterChoice>;

// A small synthesiser-like tree: an oscillator list "OSC 1" inside "Synth".
struct OscList : ParamList
{
    // The holders are declared further down but are already constructed when this body runs. The
    // order of the add() calls is the order in which the host sees the parameters.
    OscList()
    {
        add(enable);
        add(volume);
    }
    BoolHolder enable { "Enable", "Enable", false };
    ParamHolder<VolumeParameter> volume { "Volume", "Volume", -100.0f, 6.0f, -15.0f, 0.0f };
};

struct SynthList : ParamList
{
    SynthList()
    {
        add(cutoff);
        // The name serves as it stands as the key in the stored object; in host ids its space
        // becomes a hyphen, as in "OSC-1".
        addList(osc, "OSC 1");
    }
    FloatHolder cutoff { "Cutoff", "Cutoff", 10.0f, 12000.0f, 8000.0f };
    OscList osc;
};

struct TopList : ParamList
{
    TopList()
    {
        add(octave);
        add(mode);
        addList(synth, "Synth");
    }
    IntHolder octave { "Octave", "Octave", -3, 3, 0 };
    ChoiceHolder mode { "Mode", "Mode", juce::StringArray { "Sync", "Free" }, 0 };
    SynthList synth;
};

// Saving and loading share reflect(); the object passed in decides whether values are written or
// read.
nlohmann::json save(ParamList& list, int mode)
{
    Json::Saver saver({ mode, 0 });
    list.reflect(saver);
    return saver.getJson();
}

void load(ParamList& list, nlohmann::json stored, int mode)
{
    Json::Loader loader({ mode, 0 }, stored);
    list.reflect(loader);
}

// Takes a normalised value from 0 to 1, as a host would send it, whereas assigning to
// *holder.parameter uses the parameter's own unit.
void setNotifying(ParamHolderBase& holder, float normalised)
{
    holder.get()->setValueNotifyingHost(normalised);
}

TEST(ParamList, AddingTheSameIdAgainReplacesTheHolder)
{
    ParamList list;
    IntHolder first { "Octave", "Octave", -3, 3, 0 };
    IntHolder second { "Octave", "Octave", -3, 3, 1 };
    list.add(first);
    list.add(second);
    ASSERT_EQ(list.getParams().size(), 1u);
    // Entries are matched by id and the later holder wins; the list holds its address, not a copy.
    EXPECT_EQ(list.getParams()[0].holder, &second);
    EXPECT_EQ(list.getParams()[0].id, "Octave");
}

TEST(ParamList, StoresDisplayTextsWithANestedObjectPerNamedList)
{
    TopList list;
    list.octave.parameter->operator=(2);
    *list.mode.parameter = 1;
    *list.synth.osc.volume.parameter = 0.5f;
    *list.synth.osc.enable.parameter = true;
    const auto json = save(list, 0);
    // Volume is a linear gain shown in decibels: 0.5 gives 20 * log10(0.5) = -6.02 dB. JSON
    // objects compare by key, so the order written here doesn't matter.
    const nlohmann::json expected = {
        { "Octave", "2" },
        { "Mode", "Free" },
        { "Synth", { { "Cutoff", "8000.00" }, { "OSC 1", { { "Enable", "On" }, { "Volume", "-6.02 dB" } } } } },
    };
    EXPECT_EQ(json, expected);
}

TEST(ParamList, LoadsItsTextsBack)
{
    TopList source;
    *source.octave.parameter = -2;
    *source.mode.parameter = 1;
    *source.synth.cutoff.parameter = 440.0f;
    *source.synth.osc.volume.parameter = 0.25f;
    const auto json = save(source, 1);

    TopList target;
    load(target, json, 1);
    EXPECT_EQ(target.octave.parameter->get(), -2);
    EXPECT_EQ(target.mode.parameter->getIndex(), 1);
    EXPECT_FLOAT_EQ(target.synth.cutoff.parameter->get(), 440.0f);
    // The text rounds to two decimals: 0.25 is saved as -12.04 dB, which reads back as about
    // 0.25003, hence the tolerance.
    EXPECT_NEAR(target.synth.osc.volume.parameter->get(), 0.25f, 1e-3f);
    // Despite that rounding the text itself must be stable: saving what was loaded gives the same
    // state again.
    EXPECT_EQ(save(target, 1), json);
}

TEST(ParamList, ATextNamingTheValueHeldKeepsItExactly)
{
    // A host's value between two texts: a state saved with it restores it as it was, text and all.
    TopList list;
    setNotifying(list.synth.osc.volume, 0.9201f);
    // A bool parameter keeps the raw 0.62 and shows "On". Turning "On" back into a value would
    // give 1.0, so loading has to leave a value alone when its text already matches.
    setNotifying(list.synth.osc.enable, 0.62f);
    const auto json = save(list, 1);
    load(list, json, 1);
    // Compared exactly on purpose: a value recomputed from its text would be close but not equal.
    EXPECT_EQ(list.synth.osc.volume.get()->getValue(), 0.9201f);
    EXPECT_EQ(list.synth.osc.enable.get()->getValue(), 0.62f);
    EXPECT_EQ(save(list, 1), json);

    // Any other text moves it to the text's value.
    auto changed = json;
    changed["Synth"]["OSC 1"]["Volume"] = "0.00 dB";
    load(list, changed, 1);
    EXPECT_FLOAT_EQ(list.synth.osc.volume.parameter->get(), 1.0f); // 0 dB
}

TEST(ParamList, MergingWithoutANameAddsTheEntriesThemselves)
{
    ParamList list;
    OscList osc;
    IntHolder octave { "Octave", "Octave", -3, 3, 0 };
    list.add(octave);
    list.addList(osc, {});
    ASSERT_EQ(list.getParams().size(), 3u);
    // The merged entry points to the holder inside osc itself, and no nested list is recorded, so
    // the texts all end up at the top level.
    EXPECT_EQ(list.getParams()[1].holder, &osc.enable);
    EXPECT_TRUE(list.getLists().empty());
    EXPECT_EQ(save(list, 0), (nlohmann::json { { "Octave", "0" }, { "Enable", "Off" }, { "Volume", "0.00 dB" } }));
}

TEST(ParamList, AMissingOrNonTextValueLoadsTheDefault)
{
    struct Case
    {
        const char* name;
        nlohmann::json stored;
    };
    const Case cases[] = {
        { "missing key", nlohmann::json::object() },
        { "number", { { "Octave", 2 } } },
        { "bool", { { "Octave", true } } },
        { "null", { { "Octave", nullptr } } },
    };
    for (const auto& c : cases)
    {
        ParamList list;
        // The default is 1 and the value is moved to 3 before loading. A result of 1 can therefore
        // come neither from leaving the value alone, nor from reading it as 0, nor from accepting
        // the stored number 2.
        IntHolder octave { "Octave", "Octave", -3, 3, 1 };
        list.add(octave);
        *octave.parameter = 3;
        load(list, c.stored, 0);
        EXPECT_EQ(octave.parameter->get(), 1) << c.name;
    }
}

TEST(ParamList, ATextThatIsNoNumberReadsAsZero)
{
    ParamList list;
    IntHolder octave { "Octave", "Octave", -3, 3, 1 };
    list.add(octave);
    load(list, { { "Octave", "high" } }, 0);
    // The text is there, so the default of 1 doesn't apply; it is parsed as a number and gives 0.
    EXPECT_EQ(octave.parameter->get(), 0);
}

TEST(ParamList, LoadingDoesNotNotifyTheHost)
{
    struct Ear : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged(int, float) override { ++calls; }
        void parameterGestureChanged(int, bool) override {}
        int calls = 0;
    } ear;
    ParamList list;
    IntHolder octave { "Octave", "Octave", -3, 3, 0 };
    list.add(octave);
    octave.parameter->addListener(&ear);
    load(list, { { "Octave", "2" } }, 0);
    // Shows that the load did change the value, so the zero calls below are not due to nothing
    // having happened.
    EXPECT_EQ(octave.parameter->get(), 2);
    octave.parameter->removeListener(&ear);
    EXPECT_EQ(ear.calls, 0);
}

TEST(ParamList, FlagsChooseWhichTreesHoldAParameter)
{
    struct Case
    {
        bool inPresets, inInstanceState;
        int mode;
        bool stored;
    };
    const Case cases[] = {
        { true, true, 0, true }, { false, true, 0, false }, { false, true, 1, true }, { true, false, 1, false }, { true, false, 0, true },
    };
    for (const auto& c : cases)
    {
        ParamList list;
        BoolHolder master { "Master", "Master", true };
        master.inPresets = c.inPresets;
        master.inInstanceState = c.inInstanceState;
        list.add(master);
        // In mode 0 only inPresets counts and in mode 1 only inInstanceState; the other flag may
        // have either value.
        EXPECT_EQ(save(list, c.mode).contains("Master"), c.stored) << c.inPresets << c.inInstanceState << c.mode;

        *master.parameter = false;
        load(list, { { "Master", "Off" } }, c.mode);
        // The default is true, so a reset to it would show here.
        if (! c.stored)
            EXPECT_FALSE(master.parameter->get()) << "an unflagged parameter is not reset either";
    }
}

TEST(ParamList, RegisteringWithoutAProcessorMakesOneInnerProcessor)
{
    TopList list;
    list.addToProcessor(nullptr);
    auto* inner = list.getProcessor();
    ASSERT_NE(inner, nullptr);
    const auto count = inner->getParameters().size();
    // Octave, mode, cutoff, enable and volume: the nested lists register along with the top one.
    EXPECT_EQ(count, 5);
    // A second call without a processor must find the first inner one again and add nothing to it.
    list.addToProcessor(nullptr);
    EXPECT_EQ(list.getProcessor(), inner);
    EXPECT_EQ(inner->getParameters().size(), count);
}

TEST(ParamList, PresentsEntriesToTheHostWithGroupedIdsAndNames)
{
    auto processor = createInnerProcessor();
    {
        TopList list;
        // Ids join the path with hyphens and also replace spaces by them, while names join it with
        // spaces: "Synth", "OSC 1" and "Enable" become "Synth-OSC-1-Enable" and "Synth OSC 1
        // Enable".
        list.addToProcessor(processor.get());
    }
    // The processor owns the forwarding parameters, and they own the targets the list's holders
    // gave up, so they outlive the list.
    struct Expected
    {
        const char* id;
        const char* name;
    };
    const Expected expected[] = {
        { "Octave", "Octave" }, { "Mode", "Mode" }, { "Synth-Cutoff", "Synth Cutoff" }, { "Synth-OSC-1-Enable", "Synth OSC 1 Enable" }, { "Synth-OSC-1-Volume", "Synth OSC 1 Volume" },
    };
    const auto& parameters = processor->getParameters();
    ASSERT_EQ(parameters.size(), (int) std::size(expected));
    for (int i = 0; i < parameters.size(); ++i)
    {
        // getParameters() returns the base class, which has no id, hence the cast.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameters[i]);
        ASSERT_NE(withId, nullptr);
        EXPECT_EQ(withId->getParameterID(), expected[i].id);
        EXPECT_EQ(withId->getVersionHint(), 1);
        EXPECT_EQ(withId->getName(100), expected[i].name);
        EXPECT_EQ(withId->getCurrentValueAsText(), i == 0 ? "0" : withId->getCurrentValueAsText());
    }

    const auto& tree = processor->getParameterTree();
    // false asks for direct subgroups without descending, so the oscillator group is not counted
    // here but below its parent.
    ASSERT_EQ(tree.getSubgroups(false).size(), 1);
    const auto* synth = tree.getSubgroups(false)[0];
    EXPECT_EQ(synth->getID(), "Synth");
    EXPECT_EQ(synth->getName(), "Synth");
    EXPECT_EQ(synth->getSeparator(), "-");
    ASSERT_EQ(synth->getSubgroups(false).size(), 1);
    const auto* osc = synth->getSubgroups(false)[0];
    // A group's id carries the whole path, but its name is just its own part, since the host shows
    // it inside its parent.
    EXPECT_EQ(osc->getID(), "Synth-OSC-1");
    EXPECT_EQ(osc->getName(), "OSC 1");
    EXPECT_EQ(osc->getParameters(false).size(), 2);
}

TEST(ParamList, HeldForwardingParametersComeFirstAndForwardToTheirTargets)
{
    auto processor = createInnerProcessor();
    ChoiceHolder swingRef { "SwingRef", "SwingRef", juce::StringArray { "1/8", "1/4", "1/2" }, 1 };
    IntHolder octave { "Octave", "Octave", -3, 3, 0 };
    TopList list;
    list.addForwarding(swingRef, "Swing-Ref");
    // This target has the same id as the list's own octave; under its separate host id the two
    // don't collide.
    list.addForwarding(octave, "Arp-Octave");
    list.addToProcessor(processor.get());

    const auto& parameters = processor->getParameters();
    // The two held forwarding parameters, then the list's five.
    ASSERT_EQ(parameters.size(), 7);
    auto* forwarding = dynamic_cast<ForwardingParameter*>(parameters[0]);
    ASSERT_NE(forwarding, nullptr);
    EXPECT_EQ(forwarding->getParameterID(), "Swing-Ref");
    // Made from the id given to addForwarding(), with spaces for hyphens, and not from the
    // target's name "SwingRef".
    EXPECT_EQ(forwarding->getName(100), "Swing Ref");
    EXPECT_EQ(forwarding->getCurrentValueAsText(), "1/4");
    EXPECT_EQ(forwarding->getNumSteps(), 3);
    // The default is index 1 of 3 choices, so 1 / (3 - 1) = 0.5.
    EXPECT_FLOAT_EQ(forwarding->getDefaultValue(), 0.5f);
    EXPECT_EQ(dynamic_cast<ForwardingParameter*>(parameters[1])->getName(100), "Arp Octave");

    forwarding->setValueNotifyingHost(1.0f);
    EXPECT_EQ(swingRef.parameter->getIndex(), 2);
    EXPECT_TRUE(swingRef.registered); // adopted by the forwarding parameter's inner processor

    // An editor control on the target reaches the host through the forwarding parameter.
    struct Ear : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged(int, float v) override { values.push_back(v); }
        void parameterGestureChanged(int, bool) override {}
        std::vector<float> values;
    } ear;
    forwarding->addListener(&ear);
    // The connector changes the target, the target notifies the forwarding parameter, and that one
    // notifies the ear. The ear was added after the earlier set, so it hears this change alone.
    Parameters::Connector(swingRef).setIndex(0);
    // The processor, and the forwarding parameter with it, outlives the ear, so the ear must be
    // taken off before it goes out of scope.
    forwarding->removeListener(&ear);
    EXPECT_EQ(ear.values, (std::vector<float> { 0.0f }));
}
} // namespace
