#pragma once

#include "framework/parameters/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Kesh::Parameters
{
// A view of a parameter owned elsewhere.
template <typename Target>
class ForwarderBase : public Parameter
{
public:
    explicit ForwarderBase(Target& target) : hostParameter(&target) {}

protected:
    Target* hostParameter;
};

// A host parameter seen as a Parameter. Every change made through it notifies the host, except
// through setValue, which sets silently. Gestures reach the host once however many controls open
// them. Integer and choice parameters get index-based behaviour and their menus.
//
// Message thread, like every control; only the gesture flag may also be reported from a host
// thread, which is why it is exchanged atomically.
class AudioParamForwarderBase : public ForwarderBase<juce::AudioProcessorParameter>,
                                public juce::AudioProcessorParameter::Listener
{
public:
    explicit AudioParamForwarderBase(juce::AudioProcessorParameter& hostParameter);
    ~AudioParamForwarderBase() override;

    float getValue() const override;
    void setValue(float value) override;
    void setValueNotifyingHost(float value) override;
    juce::String getName() const override;
    juce::String getText(float value) const override;
    juce::String getCurrentText() const override;
    void setFromText(const juce::String& text) override;
    void setIndex(int index) override;
    int getIndex() const override;
    MenuItems::Item getMenuChoices() override;
    bool isHostParameter() const override;
    int getNumSteps() const override;
    float getDefaultValue() const override;
    bool isGestureActive() const override;
    void beginGesture() override;
    void endGesture() override;

    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;

private:
    std::atomic<bool> gestureActive { false };
};

// The view of a choice parameter: index-based setting with wrap-around and the choice menu, even
// when the parameter's own class changes the texts.
class AudioChoiceForwarder : public AudioParamForwarderBase
{
public:
    explicit AudioChoiceForwarder(juce::AudioParameterChoice& choiceParameter);

    void setIndex(int index) override;
    int getIndex() const override;
    MenuItems::Item getMenuChoices() override;

    // The index-th choice text, or the empty text outside the list.
    virtual juce::String getChoiceText(int index) const;

protected:
    juce::AudioParameterChoice* choiceParameter;
};
} // namespace Kesh::Parameters
