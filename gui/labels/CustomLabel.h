#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Kesh::GUI
{
// One line of text whose font height is a fraction of the editor's reference height, so text keeps
// its size relative to the editor whatever the label's own size. Painting is unclipped: the text
// may reach beyond the label. Owners set colour, font, justification and fontHeight directly, each
// change followed by a repaint. Message thread only.
class CustomLabel : public juce::Component
{
public:
    explicit CustomLabel(const juce::String& text = {});

    void setText(const juce::String& newText);
    const juce::String& getText() const { return text; }
    // What is drawn: getDefaultTextFunc of the text.
    const juce::String& getShownText() const { return shownText; }

    void paint(juce::Graphics& g) override;

    juce::Colour colour = juce::Colours::white;
    juce::Font font;
    int justification = juce::Justification::centred;

private:
    juce::String text;
    juce::String shownText;

public:
    float fontHeight = 0.03f;
    std::function<juce::String(const juce::String&)> getDefaultTextFunc = [](const juce::String& t) { return t; };
};
} // namespace Kesh::GUI
