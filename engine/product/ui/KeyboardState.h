#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Kesh::Audio::Plugins::VelorinArp
{
// The keyboard as the brush and snap parameters read it: JUCE's live key and modifier state. Tests
// replace the two functions to hold keys without a display. Message thread only.
struct KeyboardState
{
    std::function<bool(int keyCode)> isKeyDown;
    std::function<juce::ModifierKeys()> getModifiers;

    static KeyboardState& get();
    // Back to JUCE's state.
    static void reset();
};
} // namespace Kesh::Audio::Plugins::VelorinArp
