#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/events/Broadcaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Buttons
{
// Where the mouse is with respect to an invisible button surface.
enum MouseState
{
    idle = 0,
    hover = 1,
    pressed = 2
};

// What the invisible button surfaces share: the mouse state, announced through the broadcaster on
// every change (and only then). Message thread only.
class MouseSurface : public juce::Component, public Events::HasBroadcaster
{
public:
    int getState() const { return state; }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    // Pressed while the mouse is inside, idle outside.
    void mouseDrag(const juce::MouseEvent& e) override;

protected:
    void setState(int newState);
    bool isInside(const juce::MouseEvent& e) const { return getLocalBounds().contains(e.getPosition()); }
    // Runs a copy of the callback: it may delete the surface, and with it the callable.
    static void run(const CallbackFunc& callback)
    {
        const auto copy = callback;
        copy();
    }

private:
    int state = idle;
};
} // namespace Kesh::GUI::Buttons
