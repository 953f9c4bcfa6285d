#pragma once

#include "engine/product/ui/KeyboardState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Keyboard
{
// The key listener on the editor's main component: it consumes the presses of keys the map knows
// (updating their states) and lets every other press through to the window or the host. It also
// follows the desktop's focus, so keys released while another window had the focus go up.
// Message thread only.
class Handler : public juce::KeyListener, public juce::FocusChangeListener
{
public:
    Handler(juce::Component& component, Map& map);
    ~Handler() override;

    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    // True (consumed) for a key the map knows, after evaluating its state.
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    // Evaluates every known key; true when one of them changed.
    bool keyStateChanged(bool isKeyDown, juce::Component* originatingComponent) override;
    void globalFocusChanged(juce::Component* focusedComponent) override;

    // Evaluates every entry that has a state; returns whether one changed.
    bool evaluateAll();

    juce::Component::SafePointer<juce::Component> component;
    Map& map;
};
} // namespace Kesh::GUI::Keyboard
