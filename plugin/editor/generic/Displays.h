#pragma once

#include "framework/parameters/Connector.h"
#include "framework/parameters/Listener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The controls of the generic editor's cells. Each follows its parameter by polling on the shared
// tick, so changes from the host or the audio thread show within 10 ms. Message thread only.
namespace Kesh::GUI::GenericEditor
{
// Two stacked buttons, on above off, for a boolean or two-step parameter.
class SwitchDisplay : public juce::Component
{
public:
    explicit SwitchDisplay(juce::AudioProcessorParameter& parameter);

    void resized() override;

    juce::TextButton onButton;
    juce::TextButton offButton;

private:
    void valueChanged();

    Parameters::Connector connector;
    std::unique_ptr<Parameters::Listener> listener;
};

// A combo box of the parameter's value strings, for choices.
class ChoiceDisplay : public juce::Component
{
public:
    explicit ChoiceDisplay(juce::AudioProcessorParameter& parameter);

    void resized() override;

    juce::ComboBox comboBox;

private:
    void userSelected();
    void valueChanged();
    // The normalised value of the k-th item (IDs count from 1).
    float valueForId(int id) const;

    juce::AudioProcessorParameter& parameter;
    Parameters::Connector connector;
    std::unique_ptr<Parameters::Listener> listener;
};

// The current text of a parameter; a double-click opens a text editor whose text is applied with
// the parameter's text conversion.
class ParamLabel : public juce::Label
{
public:
    explicit ParamLabel(const Parameters::Connector& connector);

protected:
    juce::TextEditor* createEditorComponent() override;
    void textWasEdited() override;

private:
    Parameters::Connector connector;
    std::unique_ptr<Parameters::Listener> listener;
};

// A rotary knob over the normalised value with the value text on top of it. The display takes the
// mouse itself so that a whole drag is one gesture; a double-click edits the text, an Alt-click
// returns to the default value.
class SliderDisplay : public juce::Component
{
public:
    explicit SliderDisplay(juce::AudioProcessorParameter& parameter);

    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    juce::Slider slider;
    ParamLabel valueLabel;

private:
    void sliderMoved();

    Parameters::Connector connector;
    bool dragging = false;
    std::unique_ptr<Parameters::Listener> listener;
};
} // namespace Kesh::GUI::GenericEditor
