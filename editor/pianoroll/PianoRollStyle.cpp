/*
 * Computes a corner radius from the editor's reference width and fills outlines as rings.
 */
#include "editor/pianoroll/PianoRollStyle.h"

#include "gui/utils/TextLine.h"

namespace Kesh::GUI::Plugins::VelorinArp::Style
{
void drawOutline(juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float thickness)
{
    if (thickness <= 0.0f || area.isEmpty())
        return;

    const auto half = thickness / 2.0f;
    juce::Path ring;
    ring.addRoundedRectangle(area.expanded(half), cornerRadius + half);
    const auto inner = area.reduced(half);
    if (! inner.isEmpty())
        ring.addRoundedRectangle(inner, std::max(0.0f, cornerRadius - half));
    // Even-odd filling turns the inner rectangle into a hole; the non-zero rule would paint over
    // it. An area too small for an inner rectangle is filled solid.
    ring.setUsingNonZeroWinding(false);
    g.fillPath(ring);
}

float cornerRadius(const juce::Component& component)
{
    return 0.005f * static_cast<float>(Utils::getReferenceWidth(component));
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Style
