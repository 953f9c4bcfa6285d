#include "plugin/params/ForwardingParameter.h"

#include "plugin/params/InnerProcessor.h"

namespace Kesh::Audio
{
ForwardingParameter::ForwardingParameter(juce::ParameterID id, ParamHolderBase& holder)
    : juce::AudioProcessorParameterWithID(id, {}), target(holder.get()), targetHolderLifetime(holder.getLifetime())
{
    jassert(target != nullptr);
    if (target->getParameterIndex() < 0)
    {
        innerProcessor = createInnerProcessor();
        innerProcessor->addParameter(target);
        holder.registered = true;
    }
    target->addListener(this);
}

ForwardingParameter::~ForwardingParameter()
{
    // Main-processor parameters die after the state that holds their targets. A target whose
    // holder is gone may be gone too, so it is left alone; one owned here is still alive and is
    // unhooked before the inner processor deletes it.
    if (innerProcessor != nullptr || ! targetHolderLifetime.expired())
        target->removeListener(this);
}

float ForwardingParameter::getValue() const
{
    return target->getValue();
}

void ForwardingParameter::setValue(float newValue)
{
    target->setValue(newValue);
}

float ForwardingParameter::getDefaultValue() const
{
    return target->getDefaultValue();
}

juce::String ForwardingParameter::getName(int maximumLength) const
{
    return hostName.isNotEmpty() ? hostName : target->getName(maximumLength);
}

juce::String ForwardingParameter::getLabel() const
{
    return target->getLabel();
}

int ForwardingParameter::getNumSteps() const
{
    return target->getNumSteps();
}

bool ForwardingParameter::isDiscrete() const
{
    return target->isDiscrete();
}

bool ForwardingParameter::isBoolean() const
{
    return target->isBoolean();
}

juce::String ForwardingParameter::getText(float normalisedValue, int maximumLength) const
{
    return target->getText(normalisedValue, maximumLength);
}

float ForwardingParameter::getValueForText(const juce::String& text) const
{
    return target->getValueForText(text);
}

bool ForwardingParameter::isOrientationInverted() const
{
    return target->isOrientationInverted();
}

bool ForwardingParameter::isAutomatable() const
{
    return target->isAutomatable();
}

bool ForwardingParameter::isMetaParameter() const
{
    return target->isMetaParameter();
}

juce::AudioProcessorParameter::Category ForwardingParameter::getCategory() const
{
    return target->getCategory();
}

juce::String ForwardingParameter::getCurrentValueAsText() const
{
    return target->getCurrentValueAsText();
}

juce::StringArray ForwardingParameter::getAllValueStrings() const
{
    return target->getAllValueStrings();
}

void ForwardingParameter::parameterValueChanged(int, float newValue)
{
    // Only the message thread reports: the audio thread must not call into the host's listeners
    // from here, and host threads already know what they set.
    if (juce::MessageManager::existsAndIsCurrentThread())
        sendValueChangedMessageToListeners(newValue);
}

void ForwardingParameter::parameterGestureChanged(int, bool gestureIsStarting)
{
    if (gestureIsStarting)
        beginChangeGesture();
    else
        endChangeGesture();
}
} // namespace Kesh::Audio
