#pragma once

#include "gui/tooltips/Label.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// Gives a control's value bubble the rectangle of a layout element of `panel`'s scheme (its
// fractions, stretched, applied to the editor the bubble shows over) and leaves the placing to the
// panel from then on: the label lays the panel out whenever it shows a bubble, so the bubble shows
// there instead of above the control. Call it from the panel's resized. Message thread only.
void placeValueArea(Widget& panel, ToolTips::Label& label, const juce::String& elementName);
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
