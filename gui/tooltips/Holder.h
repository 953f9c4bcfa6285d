#pragma once

#include "framework/parameters/Connector.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::ToolTips
{
// Mixed into the component that builds the value bubbles of the controls inside it (the product
// editor). Message thread only.
class Holder
{
public:
    virtual ~Holder() = default;

    // A bubble for the parameter, owned by the caller from now on; returning the bubble the caller
    // shows already keeps it as it is.
    virtual juce::Component* createToolTip(const Parameters::Connector& connector) = 0;

    // The bubble's place relative to its control, in fractions of the holder's width and height:
    // x and y offset the bubble from the control's top centre.
    virtual juce::Rectangle<float> getToolTipArea() { return { 0.0f, -0.08f, 0.06f, 0.06f }; }
};
} // namespace Kesh::GUI::ToolTips
