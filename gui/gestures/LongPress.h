#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/events/TimerCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Kesh::GUI::LongPress
{
// Detects a long touch: one finger held for 0.5 s without moving more than 5 pixels runs the
// callback once. Mouse and pen presses never do. A component's mouse handlers call the three
// operations of the same name. Message thread only.
class Manager
{
public:
    // What the manager reads of the input; tests replace it, as touch input needs a real window.
    struct Input
    {
        std::function<bool(const juce::MouseEvent&)> isTouch;
        std::function<int()> pressedSources;
        std::function<juce::int64()> nowMs;
    };

    static constexpr double holdSeconds = 0.5;
    static constexpr int slopPixels = 5;
    static constexpr int tickMs = 16;

    Manager();
    ~Manager();

    // The process-wide manager, for components outside every Container.
    static Manager& getInstance();
    // The manager of the nearest Container above the component (starting at its parent), else
    // the process-wide one.
    static Manager& find(juce::Component& component);

    // A single-finger touch starts timing (replacing a running one); any other press stops it.
    void mouseDown(const juce::MouseEvent& event, const CallbackFunc& callback);
    // Moving the finger further than slopPixels from the press stops it.
    void mouseDrag(const juce::MouseEvent& event);
    // Lifting the last finger stops it.
    void mouseUp(const juce::MouseEvent& event);

    void tick();
    void stop();

    juce::int64 pressStartMs = 0;
    std::unique_ptr<Events::TimerCallback> timer;
    CallbackFunc callback;
    Input input;

private:
    // The pressed component: a callback it gave is not run once it is gone.
    juce::Component::SafePointer<juce::Component> pressed;
};

// Mixed into a component whose tree gets its own manager.
class Container
{
public:
    virtual ~Container() = default;

    Manager longPressManager;
};
} // namespace Kesh::GUI::LongPress
