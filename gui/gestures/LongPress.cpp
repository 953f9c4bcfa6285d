/*
 * Times a single-finger touch with a repeating tick and runs the stored callback when the hold has
 * lasted long enough. mouseDown stores the callback and the pressed component and starts the
 * timer; moving too far, lifting the last finger or adding another one stops it. Touch, finger
 * count and clock are read through the input functions, so these can be replaced together.
 */
#include "gui/gestures/LongPress.h"

#include "framework/singleton/Singleton.h"

namespace Kesh::GUI::LongPress
{
namespace
{
Manager::Input getJuceInput()
{
    return { [](const juce::MouseEvent& event) { return event.source.isTouch(); },
             [] { return juce::Desktop::getInstance().getNumDraggingMouseSources(); },
             [] { return juce::Time::currentTimeMillis(); } };
}
} // namespace

Manager::Manager() : input(getJuceInput())
{
}

Manager::~Manager() = default;

Manager& Manager::getInstance()
{
    return Singleton::getInstance<Manager>();
}

Manager& Manager::find(juce::Component& component)
{
    for (auto* c = component.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* container = dynamic_cast<Container*>(c))
            return container->longPressManager;
    return getInstance();
}

void Manager::mouseDown(const juce::MouseEvent& event, const CallbackFunc& callbackToUse)
{
    if (! input.isTouch(event))
        return;

    if (input.pressedSources() != 1)
    {
        stop();
        return;
    }

    callback = callbackToUse;
    pressed = event.eventComponent;
    timer = std::make_unique<Events::TimerCallback>(1000 / tickMs, [this] { tick(); });
    timer->startTimer(tickMs);
    pressStartMs = input.nowMs();
}

void Manager::tick()
{
    // Polled as well as checked in mouseDown, because a second finger may land on a component that
    // does not report to this manager.
    if (input.pressedSources() != 1)
    {
        stop();
        return;
    }

    // At 496 ms the hold is 0.496 s and the wait goes on; at 512 ms it is over.
    if ((double) (input.nowMs() - pressStartMs) * 0.001 < holdSeconds)
        return;

    // Stopped before the callback, so that no later tick can run it a second time for the same
    // press.
    stop();
    if (pressed != nullptr)
        callback();
}

void Manager::mouseDrag(const juce::MouseEvent& event)
{
    if (input.isTouch(event) && juce::roundToInt(event.getDistanceFromDragStart()) > slopPixels)
        stop();
}

void Manager::mouseUp(const juce::MouseEvent& event)
{
    if (input.isTouch(event) && input.pressedSources() == 0)
        stop();
}

void Manager::stop()
{
    if (timer != nullptr)
        timer->stopTimer();
}
} // namespace Kesh::GUI::LongPress
