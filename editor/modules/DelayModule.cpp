/*
 * Builds the delay panel's controls on the parameters and swaps the time control when the mode
 * changes. The mode listener calls typeListener, which asks makeTimeConnector for the matching
 * parameter and puts a fresh knob and value text into the slot. A DelayTime keeps the one
 * connector it was given, hence the replacement rather than a rebinding.
 */
#include "editor/modules/DelayModule.h"

#include "editor/modules/ValueArea.h"
#include "framework/parameters/AudioParamForwarderBase.h"

#include <cmath>
#include <memory>

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
namespace
{
// Wraps the choice parameter in a new forwarder on each call, so the button and the listener hold
// separate forwarders onto the same parameter.
Parameters::Connector modeConnector(Audio::AnalogDelay::Params& params)
{
    return Parameters::Connector(std::make_shared<Parameters::AudioChoiceForwarder>(*params.mode.parameter));
}
} // namespace

DelayTime::DelayTime(const Parameters::Connector& connectorToUse)
    : connector(connectorToUse), value(connector), knob({ connector, "Label" })
{
    addAndMakeVisible(value);
    addAndMakeVisible(knob);
}

void DelayTime::resized()
{
    placeElement(knob, "DelayTime");
    placeElement(value, "DelayTimeValue");
}

// The time slot gets its content from modeListener's callback; being initialised last, the
// listener finds the slot already constructed. The value labels are made from the knobs, so mix
// and feedback must stay declared before them.
DelayModule::DelayModule(Audio::AnalogDelay::Params& paramsToUse)
    : params(paramsToUse),
      header("ModuleHeaderBack.svg", Binaries::Namespaces::binaryData),
      mixCaption("Delay"),
      mix({ Parameters::Connector(params.mix), "Label" }),
      feedbackCaption("Feedback"),
      feedback({ Parameters::Connector(params.feedback), "Label" }),
      mode(modeConnector(params)),
      mixValue(mix, Parameters::Connector(params.mix)),
      feedbackValue(feedback, Parameters::Connector(params.feedback)),
      modeListener(modeConnector(params), [this] { typeListener(); }, true)
{
    for (auto* child : std::initializer_list<juce::Component*> { &header, &timeSlot, &mix, &feedback, &mode,
                                                                 &feedbackCaption, &mixCaption })
        addAndMakeVisible(child);
}

DelayModule::~DelayModule() = default;

void DelayModule::resized()
{
    placeElement(header, "DelayFill");
    placeElement(timeSlot, "TimeWidget");
    placeElement(mixCaption, "DelayMixLabel");
    placeElement(mix, "DelayMix");
    placeElement(feedbackCaption, "DelayFeedbackLabel");
    placeElement(feedback, "DelayFeedback");
    placeElement(mode, "DelaySync");
    placeValueArea(*this, mixValue, "DelayMixValue");
    placeValueArea(*this, feedbackValue, "DelayFBValue");
}

Parameters::Connector DelayModule::makeTimeConnector() const
{
    if (params.mode.parameter->getIndex() != 0)
        return Parameters::Connector(params.time);
    return Parameters::Connector(params.timeSync);
}

void DelayModule::typeListener()
{
    timeSlot.setContent(std::make_unique<DelayTime>(makeTimeConnector()));
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
