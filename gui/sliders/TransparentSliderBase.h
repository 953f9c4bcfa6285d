#pragma once

#include "framework/core/CallbackFunc.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Kesh::GUI
{
// The invisible slider laid over a control's picture: it turns vertical (or horizontal) drags into
// a value 0..1, 250 pixels for the whole range, three times finer with Shift; Alt shows and sets
// the default. Context-menu presses (right button or Ctrl) go to onPopupClick only. The mouse
// wheel is off: the slider shows nothing, so a wheel turn would only move its hidden value.
// Message thread only.
class TransparentSliderBase : public juce::Slider
{
public:
    explicit TransparentSliderBase(const CallbackFunc& onChange = {});

    virtual float getParamValue() const = 0;
    virtual void resetToDefault() = 0;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void modifierKeysChanged(const juce::ModifierKeys& modifiers) override;

    bool isDragging() const { return dragging; }

    // At the start of every drag event of an ordinary press.
    CallbackFunc onDrag;
    // Last, at the release of an ordinary press.
    CallbackFunc onMouseUp;
    // Instead of everything else, for a context-menu press.
    CallbackFunc onPopupClick;
    // Where the slider sends each value it takes from the mouse; nothing here.
    std::function<void(float)> sendValue = [](float) {};
    // Run after the slider has followed a change of its parameter.
    CallbackFunc onChange;

private:
    void applyDragSpeed();
    // Sends the value the mouse has given the slider, or the default while Alt is held.
    void followMouse();

    bool dragging = false;
    float lastValue = 0.0f;
    const int dragPixels;
};
} // namespace Kesh::GUI
