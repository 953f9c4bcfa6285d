#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::Audio::Plugin
{
// The framework look with an invisible resize corner: for editors whose design has no room for
// one. The corner still works.
class CornerLnF : public juce::LookAndFeel_V4
{
public:
    void drawCornerResizer(juce::Graphics&, int, int, bool, bool) override {}
};
} // namespace Kesh::Audio::Plugin
