#pragma once

// Small processors for the editor tests: a bare processor with hand-picked parameter kinds for the
// generic editor, and a stateful one with a square screen record for the editor shell.

#include "plugin/params/ParamList.h"
#include "plugin/params/StateBase.h"
#include "plugin/processor/Base.h"
#include "plugin/processor/ProcessorBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace Kesh::Testing::Editors
{
using namespace Kesh::Audio;

// A parameter whose kind the test chooses and may change later (a state load can do that).
struct ShapedParameter : juce::AudioParameterFloat
{
    ShapedParameter(const juce::String& id, int stepsToReport, juce::StringArray stringsToReport, bool automatable = true)
        : juce::AudioParameterFloat(juce::ParameterID { id, 1 }, id, 0.0f, 1.0f, 0.5f),
          steps(stepsToReport), strings(std::move(stringsToReport)), automatable(automatable)
    {
    }

    int getNumSteps() const override { return steps; }
    juce::StringArray getAllValueStrings() const override { return strings; }
    bool isAutomatable() const override { return automatable; }

    int steps;
    juce::StringArray strings;
    bool automatable;
};

inline juce::StringArray numbered(int count)
{
    juce::StringArray result;
    for (int i = 0; i < count; ++i)
        result.add("Item " + juce::String(i + 1));
    return result;
}

// A processor without a state, given its parameters one by one.
struct BareProcessor : ProcessorBase
{
    template <typename Parameter>
    Parameter& add(std::unique_ptr<Parameter> parameter)
    {
        auto& result = *parameter;
        addParameter(parameter.release());
        return result;
    }

    void announceNewParameterInfo() { updateHostDisplay(ChangeDetails {}.withParameterInfoChanged(true)); }
};

// Counts the change gestures and host-notified values of one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~GestureCounter() override { parameter.removeListener(this); }

    void parameterValueChanged(int, float) override { ++values; }
    void parameterGestureChanged(int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0;
    int ends = 0;
    int values = 0;
};

// Like the product's screen: square, 500 x 500 by default, no drawn corner.
struct SquareScreen : Presets::Screen
{
    Dimensions<int> getDefaultSize() const override { return { 500, 500 }; }
    bool drawsResizeCorner() const override { return false; }
};

struct ShellParams : ParamList
{
    ShellParams()
    {
        add(level);
        add(active);
    }

    ParamHolder<juce::AudioParameterFloat> level { "Level", "Level", 0.0f, 1.0f, 0.5f };
    ParamHolder<juce::AudioParameterBool> active { "Active", "Active", true };
};

struct ShellState : Plugin::State<ShellParams>
{
    ShellState() { screen = std::make_unique<SquareScreen>(); }

    // No factory content in the tests.
    Binaries::Resource getFactoryArchive() const override { return { {}, {} }; }
};

struct ShellProcessor : Plugin::Processor<ShellState>
{
};

// What the product editor is to the shell: a component made from the state.
struct ProductEditorStandIn : juce::Component
{
    explicit ProductEditorStandIn(ShellState& s) : state(s) {}

    ShellState& state;
};
} // namespace Kesh::Testing::Editors
