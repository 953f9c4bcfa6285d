#pragma once

#include "plugin/params/ParamHolder.h"

#include <memory>

namespace Kesh::Audio
{
// A host-visible parameter that presents another parameter under an id and a name of its own: range,
// steps, default and texts are the target's. Target changes made on the message thread are relayed
// to the host; changes made by the audio thread or a host thread are not echoed.
//
// A target that belongs to no processor is adopted by an inner processor created for it, so that it
// has an index and is deleted with this parameter.
class ForwardingParameter : public juce::AudioProcessorParameterWithID,
                            private juce::AudioProcessorParameter::Listener
{
public:
    ForwardingParameter(juce::ParameterID id, ParamHolderBase& target);
    ~ForwardingParameter() override;

    // The host name; when empty, the target's name is reported.
    void setName(const juce::String& newName) { hostName = newName; }
    juce::AudioProcessorParameter& getTarget() const { return *target; }

    // Audio thread or host threads: a plain forward to the target's atomic value.
    float getValue() const override;
    // Audio thread or host threads: sets the target without notifying anyone.
    void setValue(float newValue) override;

    float getDefaultValue() const override;
    juce::String getName(int maximumLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText(float normalisedValue, int maximumLength) const override;
    float getValueForText(const juce::String& text) const override;
    bool isOrientationInverted() const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;
    Category getCategory() const override;
    juce::String getCurrentValueAsText() const override;
    juce::StringArray getAllValueStrings() const override;

private:
    void parameterValueChanged(int parameterIndex, float newValue) override;
    void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;

    juce::String hostName;
    juce::AudioProcessorParameter* target;
    std::weak_ptr<const void> targetHolderLifetime;
    std::unique_ptr<juce::AudioProcessor> innerProcessor;
};
} // namespace Kesh::Audio
