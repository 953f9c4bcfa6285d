#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// Holds one child, owned elsewhere, at a fixed rectangle in fractions of its own size. It passes
// clicks to the child but takes none itself. The owner may change `relative` and call resized.
// Message thread only.
class PadderComp : public juce::Component
{
public:
    PadderComp(juce::Component& child, juce::Rectangle<float> relative);
    ~PadderComp() override;

    void resized() override;

    juce::Component* child;
    juce::Rectangle<float> relative;
};
} // namespace Kesh::GUI
