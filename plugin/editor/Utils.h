#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Placement helpers shared by the editor shell, the generic editor and the widget kit built on them.
// Message thread only.
namespace Kesh::GUI::Utils
{
// Places the component at `relative` (x, y, width, height as fractions of its parent's current
// size). With juce::RectanglePlacement::stretchToFit (64) in the flags it gets exactly that
// rectangle; otherwise the largest rectangle of `aspectRatio` (width / height) inside it, aligned as
// the flags say. Does nothing when the component has no parent, the parent has no size or the
// relative size is empty.
void setRelativeBounds(juce::Component& component, juce::Rectangle<float> relative,
                       int placementFlags = juce::RectanglePlacement::stretchToFit, double aspectRatio = 1.0);

// Gives the component whole-pixel bounds near the fractional rectangle and a transform that makes
// it draw exactly over it. A size that rounds to nothing sets the bounds only and keeps the
// previous transform.
void setExactBounds(juce::Component& component, juce::Point<float> position, juce::Point<float> size);

// Applies the computed rectangle of every item of a laid-out box to its component with
// setExactBounds, and does the same for the items of nested boxes.
void applyFlexBounds(const juce::FlexBox& box);
} // namespace Kesh::GUI::Utils
