/*
 * Turns mouse events into sendValue calls, leaving juce::Slider to work out the value from the
 * drag. The handlers of an ordinary press pass that value on through followMouse. The value last
 * taken from the mouse stays in lastValue, untouched while Alt puts the default in its place.
 */
#include "gui/sliders/TransparentSliderBase.h"

#include "gui/menus/PopupMenuClick.h"

namespace Kesh::GUI
{
namespace
{
bool isHeld(int modifierFlag)
{
    return juce::ModifierKeys::currentModifiers.testFlags(modifierFlag);
}
} // namespace

TransparentSliderBase::TransparentSliderBase(const CallbackFunc& onChangeToUse)
    : onChange(onChangeToUse), dragPixels(getMouseDragSensitivity())
{
    setTextBoxStyle(NoTextBox, true, 0, 0);
    setSliderStyle(RotaryVerticalDrag);
    setRange(0.0, 1.0, 0.0);
    setScrollWheelEnabled(false);
    // Hides the drawing but keeps mouse events coming, which setVisible(false) would not.
    setAlpha(0.0f);
}

void TransparentSliderBase::applyDragSpeed()
{
    // Read again on every drag event, so Shift can change mid-drag: 250 pixels for the full range
    // become 750.
    setMouseDragSensitivity(isHeld(juce::ModifierKeys::shiftModifier) ? dragPixels * 3 : dragPixels);
}

void TransparentSliderBase::followMouse()
{
    if (isHeld(juce::ModifierKeys::altModifier))
    {
        resetToDefault();
        return;
    }

    lastValue = (float) getValue();
    sendValue(lastValue);
}

void TransparentSliderBase::mouseDown(const juce::MouseEvent& e)
{
    if (isPopupMenuClick(e))
    {
        onPopupClick();
        return;
    }

    dragging = true;
    applyDragSpeed();
    // Opens the drag through onDragStart, so it must come before followMouse sends a value.
    juce::Slider::mouseDown(e);
    followMouse();
}

void TransparentSliderBase::mouseDrag(const juce::MouseEvent& e)
{
    if (isPopupMenuClick(e))
        return;

    onDrag();
    applyDragSpeed();
    juce::Slider::mouseDrag(e);
    followMouse();
}

void TransparentSliderBase::mouseUp(const juce::MouseEvent& e)
{
    // A release that carries context-menu modifiers still ends an ordinary press: otherwise its
    // drag, gesture and undo transaction would stay open until the next press.
    if (isPopupMenuClick(e) && ! dragging)
        return;

    dragging = false;
    // Sent before Slider::mouseUp, which ends the drag and with it the gesture.
    followMouse();

    juce::Slider::mouseUp(e);
    onMouseUp();
}

void TransparentSliderBase::modifierKeysChanged(const juce::ModifierKeys& modifiers)
{
    if (! dragging)
        return;

    // After a drag to 0.7, pressing Alt sends the default and releasing it sends 0.7 again.
    if (modifiers.isAltDown())
        resetToDefault();
    else
        sendValue(lastValue);
}
} // namespace Kesh::GUI
