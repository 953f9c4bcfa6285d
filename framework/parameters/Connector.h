#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/parameters/Parameter.h"

#include <atomic>
#include <memory>

namespace juce
{
class AudioProcessorParameter;
class AudioParameterChoice;
} // namespace juce

namespace Kesh::Parameters
{
class HostParameterHolder;

// What every control and editor takes: a small value that refers to a parameter and forwards every
// operation to it. The forms made from a plain value, an atomic, a host parameter or a shared
// pointer own what they refer to, and copies share that ownership; a connector made from a
// Parameter reference owns nothing, and neither do its copies, so it must not outlive the
// parameter.
class Connector : public Parameter
{
public:
    // Refers to the parameter without owning it.
    Connector(Parameter& parameter);
    Connector(std::shared_ptr<Parameter> parameter);
    // Owns a BoolRef over the bool.
    Connector(bool& value);
    // Owns an AtomicBool over the flag.
    Connector(std::atomic<bool>& value);
    // Owns a view of the host parameter that listens to it (integer and choice parameters get
    // index-based behaviour and menus).
    Connector(juce::AudioProcessorParameter& hostParameter);
    // Owns a choice view of the host parameter.
    Connector(juce::AudioParameterChoice& hostParameter);
    // As for the holder's host parameter.
    Connector(const HostParameterHolder& holder);

    Connector(const Connector& other);
    Connector& operator=(const Connector& other);
    ~Connector() override = default;

    // The parameter referred to.
    Parameter& getParameter() const { return *parameter; }
    // Whether this connector (and so every copy of it) keeps the parameter alive.
    bool ownsParameter() const { return owner != nullptr; }

    float getValue() const override;
    void setValue(float value) override;
    void setPlainValue(float value) override;
    void setBool(bool value) override;
    void reflect(Reflector& reflector) override;
    juce::String getName() const override;
    juce::String getText(float value) const override;
    juce::String getCurrentText() const override;
    juce::String getTextForIndex(int index) const override;
    void setFromText(const juce::String& text) override;
    void setIndex(int index) override;
    void setValueNotifyingHost(float value) override;
    MenuItems::Item getMenuChoices() override;
    float getPlainValue() const override;
    int getIndex() const override;
    bool getBool() const override;
    bool isHostParameter() const override;
    bool isDiscrete() const override;
    int getNumSteps() const override;
    float getDefaultValue() const override;
    bool isGestureActive() const override;
    void beginGesture() override;
    void endGesture() override;

protected:
    Parameter* parameter;
    std::shared_ptr<Parameter> owner;

private:
    static std::shared_ptr<Parameter> sharedOwnerOf(const Connector& other);
};

// A connector that runs onUpdate after every change made through it (setFromText excepted), menu
// choices included. The update lives in a parameter that this connector owns and forwards to, so
// every copy, a plain Connector copy included, keeps it: a control that stores its own copy still
// runs the update. The wrapped connector's ownership is kept as for a copy.
class UpdatingConnector : public Connector
{
public:
    UpdatingConnector(const Connector& connector, const CallbackFunc& onUpdate);
};
} // namespace Kesh::Parameters
