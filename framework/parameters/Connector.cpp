/*
 * Forwards each parameter operation through one pointer, and settles for each way of constructing
 * it whether the target is also kept alive. Plain bools, atomics and host parameters are first
 * wrapped in a heap-allocated adapter that the shared pointer owns, while a bare Parameter
 * reference leaves the owner empty. The updating variant puts one more owned parameter between the
 * connector and its target, so the callback sits on the path that calls take whichever copy they
 * come through.
 */
#include "framework/parameters/Connector.h"

#include "framework/parameters/AtomicBool.h"
#include "framework/parameters/AudioParamForwarderBase.h"
#include "framework/parameters/BoolRef.h"
#include "framework/parameters/HostParameterHolder.h"
#include "framework/parameters/MenuFunctions.h"

namespace Kesh::Parameters
{
Connector::Connector(Parameter& parameterToUse) : parameter(&parameterToUse)
{
}

// Members initialise in declaration order, parameter before owner, so the raw pointer is read
// before the shared pointer is moved from. Swapping the two declarations would leave parameter
// null.
Connector::Connector(std::shared_ptr<Parameter> parameterToUse) : parameter(parameterToUse.get()), owner(std::move(parameterToUse))
{
    jassert(parameter != nullptr);
}

// Only the BoolRef is owned. The bool itself is still just referenced and must outlive this
// connector and its copies.
Connector::Connector(bool& value) : Connector(std::make_shared<BoolRef>(value))
{
}

Connector::Connector(std::atomic<bool>& value) : Connector(std::make_shared<AtomicBool>(value))
{
}

Connector::Connector(juce::AudioProcessorParameter& hostParameter) : Connector(std::make_shared<AudioParamForwarderBase>(hostParameter))
{
}

Connector::Connector(juce::AudioParameterChoice& hostParameter) : Connector(std::make_shared<AudioChoiceForwarder>(hostParameter))
{
}

// The holder must have a parameter, as the result is dereferenced here. Its static type is the
// base host parameter, so a holder of a choice parameter also takes the general forwarder rather
// than the choice overload.
Connector::Connector(const HostParameterHolder& holder) : Connector(*holder.get())
{
}

std::shared_ptr<Parameter> Connector::sharedOwnerOf(const Connector& other)
{
    // Only an owner that holds exactly the referred parameter is shared, so a copy never extends
    // the life of a parameter its source merely refers to.
    return other.owner.get() == other.parameter ? other.owner : nullptr;
}

Connector::Connector(const Connector& other) : Parameter(), parameter(other.parameter), owner(sharedOwnerOf(other))
{
}

Connector& Connector::operator=(const Connector& other)
{
    if (this != &other)
    {
        owner = sharedOwnerOf(other);
        parameter = other.parameter;
    }
    return *this;
}

// clang-format off
float Connector::getValue() const                          { return parameter->getValue(); }
void Connector::setValue(float value)                      { parameter->setValue(value); }
// Forwarded under its own name so that the target's override is reached. Left to the base class, a
// plain 5 would arrive as a normalised 5, which an IntLike with range 0..16 clamps to 1 and stores
// as 16.
void Connector::setPlainValue(float value)                 { parameter->setPlainValue(value); }
void Connector::setBool(bool value)                        { parameter->setBool(value); }
void Connector::reflect(Reflector& reflector)              { parameter->reflect(reflector); }
juce::String Connector::getName() const                    { return parameter->getName(); }
juce::String Connector::getText(float value) const         { return parameter->getText(value); }
juce::String Connector::getCurrentText() const             { return parameter->getCurrentText(); }
juce::String Connector::getTextForIndex(int index) const   { return parameter->getTextForIndex(index); }
void Connector::setFromText(const juce::String& text)      { parameter->setFromText(text); }
void Connector::setIndex(int index)                        { parameter->setIndex(index); }
void Connector::setValueNotifyingHost(float value)         { parameter->setValueNotifyingHost(value); }
// The default entries capture the target, not this connector, so the target has to outlive the
// menu.
MenuItems::Item Connector::getMenuChoices()                { return parameter->getMenuChoices(); }
float Connector::getPlainValue() const                     { return parameter->getPlainValue(); }
int Connector::getIndex() const                            { return parameter->getIndex(); }
bool Connector::getBool() const                            { return parameter->getBool(); }
bool Connector::isHostParameter() const                    { return parameter->isHostParameter(); }
bool Connector::isDiscrete() const                         { return parameter->isDiscrete(); }
int Connector::getNumSteps() const                         { return parameter->getNumSteps(); }
float Connector::getDefaultValue() const                   { return parameter->getDefaultValue(); }
bool Connector::isGestureActive() const                    { return parameter->isGestureActive(); }
void Connector::beginGesture()                             { parameter->beginGesture(); }
void Connector::endGesture()                               { parameter->endGesture(); }
// clang-format on

namespace
{
// What an UpdatingConnector owns: the wrapped connector with the update after each setter.
class UpdatingParameter : public Connector
{
public:
    UpdatingParameter(const Connector& connector, const CallbackFunc& onUpdateToUse)
        : Connector(connector), onUpdate(onUpdateToUse)
    {
    }

    // The base call runs on the wrapped parameter, and any setters it chains through there are
    // that parameter's own, not the overrides here. One call therefore runs onUpdate once, after
    // the value has been set.
    void setValue(float value) override
    {
        Connector::setValue(value);
        onUpdate();
    }

    void setPlainValue(float value) override
    {
        Connector::setPlainValue(value);
        onUpdate();
    }

    void setBool(bool value) override
    {
        Connector::setBool(value);
        onUpdate();
    }

    void setIndex(int index) override
    {
        Connector::setIndex(index);
        onUpdate();
    }

    void setValueNotifyingHost(float value) override
    {
        Connector::setValueNotifyingHost(value);
        onUpdate();
    }

    MenuItems::Item getMenuChoices() override
    {
        auto menu = Connector::getMenuChoices();
        // Menu entries act on the wrapped parameter directly and bypass the setters above, so the
        // update has to be attached to the entries themselves.
        setRecursiveFunc(menu, onUpdate);
        return menu;
    }

private:
    CallbackFunc onUpdate;
};
} // namespace

// Wrapping an already updating connector nests the two: the target changes first, then the inner
// update runs, then the outer one.
UpdatingConnector::UpdatingConnector(const Connector& connector, const CallbackFunc& onUpdate)
    : Connector(std::make_shared<UpdatingParameter>(connector, onUpdate))
{
}
} // namespace Kesh::Parameters
