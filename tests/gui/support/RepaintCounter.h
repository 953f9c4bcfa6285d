#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::Testing
{
// Counts the repaints of a visible component, and of its visible children, through its cached
// image, which every repaint invalidates; works headless. The component owns it once set with
// setCachedComponentImage.
struct RepaintCounter : juce::CachedComponentImage
{
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return ++count, true; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++count, true; }
    void releaseResources() override {}
    int count = 0;
};

// Makes the component visible and counts its repaints from now on.
inline RepaintCounter& countRepaints(juce::Component& component)
{
    component.setVisible(true);
    auto* counter = new RepaintCounter;
    component.setCachedComponentImage(counter);
    counter->count = 0;
    return *counter;
}
} // namespace Kesh::Testing
