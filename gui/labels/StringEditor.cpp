/*
 * A text field with a white caret that mirrors its text into an optional target string.
 */
#include "gui/labels/StringEditor.h"

namespace Kesh::GUI
{
juce::CaretComponent* StringEditorLnF::createCaretComponent(juce::Component* keyFocusOwner)
{
    auto* caret = new juce::CaretComponent(keyFocusOwner);
    caret->setColour(juce::CaretComponent::caretColourId, juce::Colours::white);
    return caret;
}

StringEditor::StringEditor() : juce::TextEditor(juce::String())
{
    // textTarget is read at each change, so it can be set or cleared after construction.
    onTextChange = [this] {
        if (textTarget != nullptr)
            *textTarget = getText();
    };
    setJustification(juce::Justification::centred);
}

void StringEditor::paint(juce::Graphics&)
{
}

void StringEditor::visibilityChanged()
{
    // getTextColour is virtual; called here, after construction, it reaches a subclass's override.
    const auto colour = getTextColour();
    applyColourToAllText(colour, true);
    setColour(juce::TextEditor::textColourId, colour);
}
} // namespace Kesh::GUI
