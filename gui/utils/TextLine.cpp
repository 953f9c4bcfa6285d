/*
 * Sizes text against a reference area instead of the component being drawn, so labels of different
 * heights share one font size.
 */
#include "gui/utils/TextLine.h"

namespace Kesh::GUI::Utils
{
namespace
{
juce::Rectangle<int> findReferenceBounds(const juce::Component& component)
{
    // BoundsReference is no juce::Component, so each ancestor is tested with a cross-cast; the
    // nearest match wins.
    for (auto* c = component.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* reference = dynamic_cast<const BoundsReference*>(c))
            return reference->getReferenceBounds();
    // Without a parent this is the component itself, so the result is never null.
    return component.getTopLevelComponent()->getLocalBounds();
}
} // namespace

int getReferenceHeight(const juce::Component& component)
{
    return findReferenceBounds(component).getHeight();
}

int getReferenceWidth(const juce::Component& component)
{
    return findReferenceBounds(component).getWidth();
}

void drawTextLine(juce::Graphics& g, const juce::String& text, const juce::Component& component,
                  juce::Justification justification, float relativeHeight)
{
    const auto fontHeight = (float) getReferenceHeight(component) * relativeHeight;
    g.setFont(g.getCurrentFont().withHeight(fontHeight));
    // With reference height 600, relativeHeight 0.05 and component height 50, the font is 30 high
    // and the line starts at y = 10.
    const juce::Rectangle<float> line { 0.0f, ((float) component.getHeight() - fontHeight) / 2.0f,
                                        (float) component.getWidth(), fontHeight };
    g.drawText(text, line, justification, false);
}
} // namespace Kesh::GUI::Utils
