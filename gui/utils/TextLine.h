#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Utils
{
// Mixed into the component whose size the kit's text and strokes scale with (the product editor).
class BoundsReference
{
public:
    virtual ~BoundsReference() = default;

    virtual juce::Rectangle<int> getReferenceBounds() const = 0;
};

// The height text and strokes scale with: that of the nearest BoundsReference above the component
// (starting at its parent), else that of its top-level component.
int getReferenceHeight(const juce::Component& component);
// The width strokes and corner radii scale with, found the same way.
int getReferenceWidth(const juce::Component& component);

// Draws one line of text, vertically centred in the component, at `relativeHeight` of the
// reference height (so it keeps its size relative to the editor, whatever the label's size), with
// the justification and without ellipsis. Message thread only.
void drawTextLine(juce::Graphics& g, const juce::String& text, const juce::Component& component,
                  juce::Justification justification, float relativeHeight);
} // namespace Kesh::GUI::Utils
