#pragma once

#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Utils
{
// Stretches every child over the whole component (relative rectangle 0, 0, 1, 1), exactly: the
// layout of the controls made of stacked layers (a picture under an invisible surface, a text over
// a slider). Message thread only.
inline void fillWithChildren(juce::Component& component)
{
    for (auto* child : component.getChildren())
        setRelativeBounds(*child, { 0.0f, 0.0f, 1.0f, 1.0f });
}
} // namespace Kesh::GUI::Utils
