#pragma once

#include "plugin/editor/OptionalComp.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Kesh::GUI::GenericEditor
{
// The control for a parameter: two buttons for a boolean or two-step parameter, a combo box for a
// choice (value strings about as many as its steps), else a knob.
std::unique_ptr<juce::Component> createDisplay(juce::AudioProcessorParameter& parameter);

// A view of one parameter that rebuilds itself when the processor reports new parameter
// information (after every state load) and the parameter's kind changed.
class ParamDisplayBase : public juce::Component, public juce::AudioProcessorListener
{
public:
    struct Shape
    {
        bool isBoolean = false;
        int numSteps = 0;
        juce::StringArray valueStrings;

        static Shape of(const juce::AudioProcessorParameter& parameter);
        bool operator==(const Shape& other) const;
    };

    ParamDisplayBase(juce::AudioProcessor& processor, juce::AudioProcessorParameter& parameter);
    ~ParamDisplayBase() override;

    virtual void rebuild() = 0;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    // Any thread: the check and a rebuild run on the message thread, and not at all when this view
    // is gone by then.
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override;

    juce::AudioProcessor* processor;
    juce::AudioProcessorParameter* parameter;
    Shape shape;

private:
    void checkShape();
};

// One cell of the grid: the control above, the parameter's name below.
class Parameter : public ParamDisplayBase
{
public:
    Parameter(juce::AudioProcessor& processor, juce::AudioProcessorParameter& parameter);

    void resized() override;
    // Refreshes the name and replaces the control.
    void rebuild() override;

    juce::Label label;
    OptionalComp holder;
};
} // namespace Kesh::GUI::GenericEditor
