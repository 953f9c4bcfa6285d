#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Kesh::GUI::Utils
{
// A row of components sharing the width equally, into which whole inner boxes can be nested. Lay
// `box` out with performLayout, then apply it with applyFlexBounds. Message thread only.
class FlexLayout
{
public:
    // One item per component, each with flex-grow 1 / count.
    FlexLayout(juce::Component* const* first, juce::Component* const* last);

    FlexLayout(const FlexLayout&) = delete;
    FlexLayout& operator=(const FlexLayout&) = delete;

    // Appends a copy of the inner box as one more item with that flex-grow; the copy lives as long
    // as the layout, and the outer layout pass lays its items out inside that item.
    void addNested(const juce::FlexBox& inner, float flexGrow);

    std::vector<std::unique_ptr<juce::FlexBox>> nested;
    // Row, no wrap, stretched, centred.
    juce::FlexBox box;
};

// Lays the components out side by side in the area, each 1 / count of its width and its full
// height, keeping sub-pixel positions. No components, no layout.
void layoutInRow(juce::Component* const* components, int count, juce::Rectangle<int> area);
} // namespace Kesh::GUI::Utils
