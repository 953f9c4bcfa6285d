/*
 * Chooses a control from a parameter's step count and value strings and shows it in a cell with
 * the name. The base class remembers the shape the control was chosen by. When the processor
 * announces new parameter information, the shape is read again on the message thread, and the cell
 * rebuilds only if it differs.
 */
#include "plugin/editor/generic/ParamDisplay.h"

#include "framework/threads/Threads.h"
#include "plugin/editor/Utils.h"
#include "plugin/editor/generic/Displays.h"

namespace Kesh::GUI::GenericEditor
{
namespace
{
constexpr int nameLength = 128;
}

std::unique_ptr<juce::Component> createDisplay(juce::AudioProcessorParameter& parameter)
{
    const auto steps = parameter.getNumSteps();
    // Tested first, so a two-step parameter that also has two value strings gets buttons, not a
    // combo box.
    if (steps == 2 || parameter.isBoolean())
        return std::make_unique<SwitchDisplay>(parameter);

    const auto strings = parameter.getAllValueStrings();
    // A difference of one still counts as a choice: 5 strings with 4 to 6 steps give a combo box,
    // 5 strings with 100 steps a knob.
    if (! strings.isEmpty() && std::abs(strings.size() - steps) < 2)
        return std::make_unique<ChoiceDisplay>(parameter);

    return std::make_unique<SliderDisplay>(parameter);
}

ParamDisplayBase::Shape ParamDisplayBase::Shape::of(const juce::AudioProcessorParameter& parameter)
{
    return { parameter.isBoolean(), parameter.getNumSteps(), parameter.getAllValueStrings() };
}

bool ParamDisplayBase::Shape::operator==(const Shape& other) const
{
    return isBoolean == other.isBoolean && numSteps == other.numSteps && valueStrings == other.valueStrings;
}

ParamDisplayBase::ParamDisplayBase(juce::AudioProcessor& processorToUse, juce::AudioProcessorParameter& parameterToShow)
    : processor(&processorToUse), parameter(&parameterToShow), shape(Shape::of(parameterToShow))
{
    // The processor must outlive this view, because the destructor calls it to unregister.
    processor->addListener(this);
}

ParamDisplayBase::~ParamDisplayBase()
{
    processor->removeListener(this);
}

void ParamDisplayBase::audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details)
{
    if (! details.parameterInfoChanged)
        return;

    juce::Component::SafePointer<ParamDisplayBase> self(this);
    Threads::callOnMessageThread(
        [self]
        {
            if (self != nullptr)
                self->checkShape();
        });
}

void ParamDisplayBase::checkShape()
{
    auto current = Shape::of(*parameter);
    if (current == shape)
        return;

    // Stored before the rebuild, so the next notification is compared with the shape the new
    // control was made for.
    shape = std::move(current);
    rebuild();
}

Parameter::Parameter(juce::AudioProcessor& processorToUse, juce::AudioProcessorParameter& parameterToShow)
    : ParamDisplayBase(processorToUse, parameterToShow)
{
    label.setText(parameter->getName(nameLength), juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centred);
    // The base constructor cannot reach this class's rebuild(), so the first control is made here.
    holder.setContent(createDisplay(*parameter));
    addAndMakeVisible(label);
    addAndMakeVisible(holder);
}

void Parameter::resized()
{
    Utils::setRelativeBounds(holder, { 0.0f, 0.0f, 1.0f, 0.8f });
    Utils::setRelativeBounds(label, { 0.0f, 0.8f, 1.0f, 0.2f });
}

void Parameter::rebuild()
{
    label.setText(parameter->getName(nameLength), juce::dontSendNotification);
    holder.setContent(createDisplay(*parameter));
}
} // namespace Kesh::GUI::GenericEditor
