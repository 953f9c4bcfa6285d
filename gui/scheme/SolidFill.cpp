/*
 * Paints a component's whole area in a colour looked up by name at each paint, so a changed scheme
 * shows at the next repaint.
 */
#include "gui/scheme/SolidFill.h"

namespace Kesh::GUI::Generic
{
SolidFill::SolidFill(const juce::String& colourNameToUse) : colourName(colourNameToUse), scheme(*this)
{
    setInterceptsMouseClicks(false, false);
}

void SolidFill::paint(juce::Graphics& g)
{
    // The empty name skips the lookup, which would insert an entry for it.
    g.setColour(colourName.isNotEmpty() ? scheme.getColour(colourName) : fixedColour);
    g.fillRect(getLocalBounds());
}

SolidFillStroke::SolidFillStroke(const juce::String& colourNameToUse) : colourName(colourNameToUse), scheme(*this)
{
    setInterceptsMouseClicks(false, false);
}

void SolidFillStroke::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour(scheme.getColour(colourName));
    g.fillRect(area);
    g.setColour(juce::Colour(strokeColour));
    g.drawRect(area, 2.0f);
}
} // namespace Kesh::GUI::Generic
