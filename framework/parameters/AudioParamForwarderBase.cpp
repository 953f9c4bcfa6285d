/*
 * Presents a host parameter as a Parameter by passing calls on to it and keeping no copy of its
 * value. The object listens to the parameter for its whole lifetime, which keeps one atomic
 * gesture flag in step with gestures opened here or elsewhere. Index and menu calls pick their
 * behaviour by the parameter's concrete type; AudioChoiceForwarder knows the type beforehand and
 * skips that test.
 */
#include "framework/parameters/AudioParamForwarderBase.h"

#include "framework/parameters/HostParameterMenus.h"

namespace Kesh::Parameters
{
namespace
{
// The longest name or value text asked of the host parameter; getCurrentText passes no limit.
constexpr int hostTextLength = 30;
} // namespace

AudioParamForwarderBase::AudioParamForwarderBase(juce::AudioProcessorParameter& target) : ForwarderBase(target)
{
    hostParameter->addListener(this);
}

AudioParamForwarderBase::~AudioParamForwarderBase()
{
    // The host parameter must still exist here, so it has to outlive this view.
    hostParameter->removeListener(this);
}

float AudioParamForwarderBase::getValue() const
{
    return hostParameter->getValue();
}

void AudioParamForwarderBase::setValue(float value)
{
    hostParameter->setValue(value);
}

void AudioParamForwarderBase::setValueNotifyingHost(float value)
{
    setAndSend(*hostParameter, value);
}

juce::String AudioParamForwarderBase::getName() const
{
    return hostParameter->getName(hostTextLength);
}

juce::String AudioParamForwarderBase::getText(float value) const
{
    return hostParameter->getText(value, hostTextLength);
}

juce::String AudioParamForwarderBase::getCurrentText() const
{
    return hostParameter->getCurrentValueAsText();
}

void AudioParamForwarderBase::setFromText(const juce::String& text)
{
    setAndSend(*hostParameter, hostParameter->getValueForText(text));
}

void AudioParamForwarderBase::setIndex(int index)
{
    if (auto* intParameter = dynamic_cast<juce::AudioParameterInt*>(hostParameter))
    {
        // The index is the parameter's own integer, not an offset from its minimum: with a range
        // of 1 to 5, index 3 is sent as 0.5. An unchanged index sends nothing.
        if (index != intParameter->get())
            setAndSend(*intParameter, intParameter->getNormalisableRange().convertTo0to1((float) index));
    }
    else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(hostParameter))
        setChoiceIndex(*choice, index);
    else
        setPlainValue((float) index);
}

int AudioParamForwarderBase::getIndex() const
{
    // Tests the types in the same order as setIndex, so both read the index in the same sense.
    if (auto* intParameter = dynamic_cast<juce::AudioParameterInt*>(hostParameter))
        return intParameter->get();
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(hostParameter))
        return choice->getIndex();
    return Parameter::getIndex();
}

MenuItems::Item AudioParamForwarderBase::getMenuChoices()
{
    if (auto* intParameter = dynamic_cast<juce::AudioParameterInt*>(hostParameter))
        return getMenuChoicesFor(*intParameter);
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(hostParameter))
        return getMenuChoicesFor(*choice);
    return Parameter::getMenuChoices();
}

bool AudioParamForwarderBase::isHostParameter() const
{
    return true;
}

int AudioParamForwarderBase::getNumSteps() const
{
    return hostParameter->getNumSteps();
}

float AudioParamForwarderBase::getDefaultValue() const
{
    return hostParameter->getDefaultValue();
}

bool AudioParamForwarderBase::isGestureActive() const
{
    return gestureActive.load();
}

void AudioParamForwarderBase::beginGesture()
{
    // exchange returns the old flag, so only the call that turns it from false to true reaches the
    // host. beginChangeGesture then calls parameterGestureChanged on this object, which just
    // stores true again.
    if (! gestureActive.exchange(true))
        hostParameter->beginChangeGesture();
}

void AudioParamForwarderBase::endGesture()
{
    // The flag is not a counter: after two begins the first end closes the gesture and the second
    // does nothing.
    if (gestureActive.exchange(false))
        hostParameter->endChangeGesture();
}

// Nothing to update, since getValue asks the host parameter each time.
void AudioParamForwarderBase::parameterValueChanged(int, float)
{
}

void AudioParamForwarderBase::parameterGestureChanged(int, bool gestureIsStarting)
{
    // Also records gestures begun directly on the host parameter, so beginGesture does not open a
    // second one meanwhile.
    gestureActive.exchange(gestureIsStarting);
}

AudioChoiceForwarder::AudioChoiceForwarder(juce::AudioParameterChoice& choice)
    : AudioParamForwarderBase(choice), choiceParameter(&choice)
{
}

void AudioChoiceForwarder::setIndex(int index)
{
    setChoiceIndex(*choiceParameter, index);
}

int AudioChoiceForwarder::getIndex() const
{
    return choiceParameter->getIndex();
}

MenuItems::Item AudioChoiceForwarder::getMenuChoices()
{
    return getMenuChoicesFor(*choiceParameter);
}

juce::String AudioChoiceForwarder::getChoiceText(int index) const
{
    // With three choices, 0 to 2 give a text, while -1 and 3 give the empty one.
    return juce::isPositiveAndBelow(index, choiceParameter->choices.size()) ? choiceParameter->choices[index] : juce::String();
}
} // namespace Kesh::Parameters
