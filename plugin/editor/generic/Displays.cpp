/*
 * Controls that each edit one parameter: a pair of buttons, a combo box, or a rotary slider with a
 * text label over it. User input goes to the parameter through the connector or directly, and a
 * listener carries the parameter's value back to the widget. Those updates use
 * dontSendNotification, since a notifying one would run the change handler and write the value
 * again.
 */
#include "plugin/editor/generic/Displays.h"

#include "plugin/editor/Utils.h"

namespace Kesh::GUI::GenericEditor
{
SwitchDisplay::SwitchDisplay(juce::AudioProcessorParameter& parameter) : connector(parameter)
{
    onButton.setButtonText(connector.getText(1.0f));
    offButton.setButtonText(connector.getText(0.0f));
    onButton.onClick = [this] { connector.setValueNotifyingHost(1.0f); };
    offButton.onClick = [this] { connector.setValueNotifyingHost(0.0f); };
    addAndMakeVisible(onButton);
    addAndMakeVisible(offButton);

    listener = std::make_unique<Parameters::Listener>(connector, [this] { valueChanged(); }, true);
}

void SwitchDisplay::valueChanged()
{
    // Exactly 0.5 counts as off.
    const auto on = connector.getValue() > 0.5f;
    onButton.setToggleState(on, juce::dontSendNotification);
    offButton.setToggleState(! on, juce::dontSendNotification);
}

void SwitchDisplay::resized()
{
    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::column;
    // Two buttons get a flex of 0.5 each and so half the height each; jmax avoids a division by
    // zero when there are no children.
    const auto share = 1.0f / (float) juce::jmax(1, getNumChildComponents());
    for (auto* child : getChildren())
        box.items.add(juce::FlexItem(*child).withFlex(share));

    box.performLayout(getLocalBounds().toFloat());
    Utils::applyFlexBounds(box);
}

ChoiceDisplay::ChoiceDisplay(juce::AudioProcessorParameter& parameterToShow)
    : parameter(parameterToShow), connector(parameterToShow)
{
    // Item ids start at 1 because a combo box uses 0 for no selection.
    comboBox.addItemList(parameter.getAllValueStrings(), 1);
    comboBox.onChange = [this] { userSelected(); };
    addAndMakeVisible(comboBox);

    listener = std::make_unique<Parameters::Listener>(connector, [this] { valueChanged(); }, true);
}

float ChoiceDisplay::valueForId(int id) const
{
    // A one-step parameter has nothing to choose between.
    const auto steps = parameter.getNumSteps();
    // Spreads the ids evenly over 0 to 1: with 5 steps, id 4 gives (4 - 1) / (5 - 1) = 0.75.
    return steps > 1 ? juce::jlimit(0.0f, 1.0f, (float) (id - 1) / (float) (steps - 1)) : 0.0f;
}

void ChoiceDisplay::userSelected()
{
    const auto id = comboBox.getSelectedId();
    // An id of 0 means that no item is selected, so there is no value to send.
    if (id < 1)
        return;

    const auto value = valueForId(id);
    parameter.beginChangeGesture();
    // setValue alone tells no listener, so the message follows it, and the gesture around both
    // lets a host record them as one edit.
    parameter.setValue(value);
    parameter.sendValueChangedMessageToListeners(value);
    parameter.endChangeGesture();
}

void ChoiceDisplay::valueChanged()
{
    // The reverse of valueForId: with 5 steps, 0.75 gives 4 * 0.75 + 1 = id 4. At least one step
    // is assumed, so the factor never turns negative.
    const auto steps = juce::jmax(1, parameter.getNumSteps());
    // Rounded, not truncated: a stored k / (n - 1) may come back a hair below k.
    comboBox.setSelectedId(juce::roundToInt((float) (steps - 1) * connector.getValue()) + 1, juce::dontSendNotification);
}

void ChoiceDisplay::resized()
{
    // The box keeps a margin of 8 on the left and 10 above and below. In a display narrower than 8
    // the margin shrinks to the width and the box gets no width.
    const auto x = juce::jmin(getWidth(), 8);
    comboBox.setBounds(x, 10, juce::jmax(0, getWidth() - x), juce::jmax(0, getHeight() - 20));
}

ParamLabel::ParamLabel(const Parameters::Connector& connectorToUse) : connector(connectorToUse)
{
    setJustificationType(juce::Justification::centred);
    setFont(juce::Font(10.0f));
    // A double click opens the text editor, a single click does not, and losing the focus keeps
    // the typed text.
    setEditable(false, true, false);
    listener = std::make_unique<Parameters::Listener>(
        connector, [this] { setText(connector.getCurrentText(), juce::dontSendNotification); }, true);
}

juce::TextEditor* ParamLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setJustification(juce::Justification::centred);
    return editor;
}

void ParamLabel::textWasEdited()
{
    connector.setFromText(getText());
    // What the parameter made of the text, not the text as typed.
    setText(connector.getCurrentText(), juce::dontSendNotification);
}

SliderDisplay::SliderDisplay(juce::AudioProcessorParameter& parameter) : valueLabel(Parameters::Connector(parameter)), connector(parameter)
{
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    const auto steps = connector.getNumSteps();
    // The slider snaps to the parameter's steps: 5 steps give an interval of 1 / 4 = 0.25. An
    // interval of 0 means no snapping.
    const auto interval = steps != Parameters::Parameter::continuousSteps && steps > 1 ? 1.0 / (steps - 1) : 0.0;
    slider.setRange(0.0, 1.0, interval);
    slider.setDoubleClickReturnValue(true, connector.getDefaultValue());
    slider.setValue(connector.getValue(), juce::dontSendNotification);
    slider.onValueChange = [this] { sliderMoved(); };

    // Neither child takes the mouse, so events reach this component, whose handlers open the
    // gesture before forwarding them to the slider.
    slider.setInterceptsMouseClicks(false, false);
    valueLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(slider);
    addAndMakeVisible(valueLabel);

    listener = std::make_unique<Parameters::Listener>(
        connector,
        [this]
        {
            // During a drag the slider leads, and a value coming back from the parameter must not
            // move it under the mouse.
            if (! dragging)
                slider.setValue(connector.getValue(), juce::dontSendNotification);
        },
        true);
}

void SliderDisplay::sliderMoved()
{
    const auto value = (float) slider.getValue();
    // Returning here avoids an empty gesture when the slider's value, as a float, is what the
    // parameter already holds.
    if (value == connector.getValue())
        return;

    // A drag is already one gesture; any other change is a gesture of its own.
    if (! dragging)
        connector.beginGesture();
    connector.setValueNotifyingHost(value);
    if (! dragging)
        connector.endGesture();
}

void SliderDisplay::resized()
{
    slider.setBounds(getLocalBounds());
    valueLabel.setBounds(getLocalBounds());
}

void SliderDisplay::mouseDown(const juce::MouseEvent& event)
{
    // The flag and the gesture come before the forwarded event, because the slider may change its
    // value on the press and sliderMoved must then find the gesture open.
    dragging = true;
    connector.beginGesture();
    slider.mouseDown(event.getEventRelativeTo(&slider));
}

void SliderDisplay::mouseDrag(const juce::MouseEvent& event)
{
    slider.mouseDrag(event.getEventRelativeTo(&slider));
}

void SliderDisplay::mouseUp(const juce::MouseEvent& event)
{
    // The slider gets the release while the drag still counts, so a last change stays inside the
    // gesture that ends below.
    slider.mouseUp(event.getEventRelativeTo(&slider));
    dragging = false;
    connector.endGesture();
}

void SliderDisplay::mouseDoubleClick(const juce::MouseEvent&)
{
    // The label receives no clicks of its own here, so its text editor is opened for it.
    valueLabel.showEditor();
}

void SliderDisplay::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    slider.mouseWheelMove(event.getEventRelativeTo(&slider), wheel);
}
} // namespace Kesh::GUI::GenericEditor
