#pragma once

#include "gui/lnf/LnFController.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// The look of every typing field: the framework's, with a white caret.
class StringEditorLnF : public juce::LookAndFeel_V4
{
public:
    juce::CaretComponent* createCaretComponent(juce::Component* keyFocusOwner) override;
};

// The typing field of the kit: one line of centred text in the text colour (white unless a
// subclass says otherwise), without a background of its own; the framework's outline is drawn over
// it. Message thread only.
class StringEditor : public juce::TextEditor
{
public:
    StringEditor();

    virtual juce::Colour getTextColour() { return textColour; }

    void paint(juce::Graphics& g) override;
    // Gives all text, present and to be typed, the text colour.
    void visibilityChanged() override;

    // When set, every change of the text is copied there.
    juce::String* textTarget = nullptr;
    juce::Colour textColour = juce::Colours::white;

private:
    LnFHolder<StringEditorLnF> lnfController { *this };
};
} // namespace Kesh::GUI
