#pragma once

#include "framework/core/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Utils
{
// The source's own rectangle as fractions of the target's size, in the target's coordinates
// (through common ancestors and transforms): the form setRelativeBounds takes. Empty when either
// is missing or the target has no width or height. Message thread only.
juce::Rectangle<float> getAreaRelativeTo(Kesh::Ref<juce::Component> source, Kesh::Ref<juce::Component> target);
} // namespace Kesh::GUI::Utils
