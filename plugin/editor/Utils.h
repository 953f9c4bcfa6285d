#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Placement helpers shared by the editor shell, the generic editor and the widget kit built on them.
// Message thread only.
namespace Kesh::GUI::Utils
{
// Places the component at a rectangle given in fractions (x, y, width, height) of its parent's
// current size. With juce::RectanglePlacement::stretchToFit (64) in the flags it gets exactly that
// rectangle; otherwise a rectangle of the aspect ratio (width / height) is fitted into it as the
// flags say. Does nothing when the component has no parent or the parent has no size.
void setRelativeBounds(juce::Component& component, float x, float y, float width, float height,
                       int placementFlags = juce::RectanglePlacement::stretchToFit, float aspectRatio = 1.0f);

// Applies the bounds of every item of a laid-out box to its component, rounded to the nearest
// pixel, and does the same for the items of nested boxes.
void applyFlexBounds(const juce::FlexBox& box);
} // namespace Kesh::GUI::Utils
