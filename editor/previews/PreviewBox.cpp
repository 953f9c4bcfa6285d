/*
 * Draws one slot's miniature and its outline. Hover is polled from a shared timer rather than
 * taken from mouse enter and exit events, and a press is handed to the callback. The outline is
 * painted after the children, so the notes cannot cover it.
 */
#include "editor/previews/PreviewBox.h"

#include "framework/events/SharedTimer.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
std::function<juce::Component*()> PreviewBox::componentUnderMouse = &PreviewBox::findComponentUnderMouse;

PreviewBox::PreviewBox(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer)
    : display(sequencer, nullptr), fill("PreviewBack"), timer(Events::SharedTimer::getInstance(), [this] { hoverTest(); })
{
    // The children take no clicks, so a press on the notes also arrives at this box's handler.
    setInterceptsMouseClicks(true, false);
    addAndMakeVisible(fill);
    addAndMakeVisible(display);
}

juce::Component* PreviewBox::findComponentUnderMouse()
{
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (auto* under = source.getComponentUnderMouse())
            return under;
    return nullptr;
}

void PreviewBox::mouseDown(const juce::MouseEvent& e)
{
    // The callback starts as an empty lambda, so a press before one is set does nothing; an empty
    // std::function would throw here.
    onMouseDown(e);
}

void PreviewBox::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(backgroundColour));
}

void PreviewBox::paintOverChildren(juce::Graphics& g)
{
    // Active outranks hovered: the current slot stays white under the pointer.
    const auto colour = active ? activeOutline : (hovered ? hoverOutline : idleOutline);
    g.setColour(juce::Colour(colour));
    g.drawRect(getLocalBounds().toFloat(), outlineThickness);
}

void PreviewBox::resized()
{
    Utils::setRelativeBounds(fill, { 0.0f, 0.0f, 1.0f, 1.0f });
    placeElement(display, "PreviewDisplay");
}

void PreviewBox::setActive(bool isActive)
{
    // The owner sets the flag on every box at each change; going from slot 2 to 5 repaints only
    // those two.
    if (active == isActive)
        return;
    active = isActive;
    repaint();
}

void PreviewBox::hoverTest()
{
    auto* under = componentUnderMouse != nullptr ? componentUnderMouse() : nullptr;
    const auto isOver = under != nullptr && (under == this || isParentOf(under));
    // Most ticks find nothing changed and end here without a repaint.
    if (isOver == hovered)
        return;
    hovered = isOver;
    repaint();
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
