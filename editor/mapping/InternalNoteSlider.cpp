/*
 * Stacks a value label and a transparent slider over the same area, both working through one
 * shared connector, and turns a double-click on the slider into text entry on the label.
 */
#include "editor/mapping/InternalNoteSlider.h"

#include "gui/utils/FillChildren.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
InternalNoteSlider::InternalNoteSlider(const Parameters::Connector& connectorToUse)
    : connector(this, connectorToUse), slider(connector), label(connector)
{
    label.colour = juce::Colours::white;
    label.fontHeight = textHeight;
    slider.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // The true makes this hear the slider's child components too.
    slider.addMouseListener(this, true);
    addAndMakeVisible(label);
    // Added after the label, so the slider lies on top and gets the mouse first.
    addAndMakeVisible(slider);
}

InternalNoteSlider::~InternalNoteSlider()
{
    slider.removeMouseListener(this);
}

void InternalNoteSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    label.showTextEditor();
}

void InternalNoteSlider::resized()
{
    Utils::fillWithChildren(*this);
}
} // namespace Kesh::GUI::Plugins::VelorinArp
