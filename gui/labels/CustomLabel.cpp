/*
 * Draws one line of text.
 */
#include "gui/labels/CustomLabel.h"

#include "gui/utils/TextLine.h"

namespace Kesh::GUI
{
CustomLabel::CustomLabel(const juce::String& textToShow)
{
    setText(textToShow);
    setPaintingIsUnclipped(true);
}

void CustomLabel::setText(const juce::String& newText)
{
    text = newText;
    // The shown text is computed only here, so a replaced getDefaultTextFunc takes effect at the
    // next setText.
    shownText = getDefaultTextFunc(text);
    repaint();
}

void CustomLabel::paint(juce::Graphics& g)
{
    g.setColour(colour);
    g.setFont(font);
    Utils::drawTextLine(g, shownText, *this, juce::Justification(justification), fontHeight);
}
} // namespace Kesh::GUI
