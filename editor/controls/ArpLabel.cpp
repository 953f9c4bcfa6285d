/*
 * Writes the caption style into the label's fields on construction; calling applyStyle later
 * overwrites any height or colour set since.
 */
#include "editor/controls/ArpLabel.h"

#include "gui/fonts/StaticFontMap.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
ArpLabel::ArpLabel(const juce::String& text) : CustomLabel(text)
{
    applyStyle();
}

void ArpLabel::applyStyle()
{
    setInterceptsMouseClicks(false, false);
    font = Binaries::StaticFontMap::getFont("Orbitron-Bold.ttf");
    colour = juce::Colours::white;
    fontHeight = defaultHeight;
    repaint();
}
} // namespace Kesh::GUI::Plugins::VelorinArp
