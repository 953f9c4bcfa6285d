/*
 * Runs the press, click and release callbacks, checking a safe pointer after each one before
 * touching a member again.
 */
#include "gui/buttons/TransparentToggle.h"

#include "gui/menus/PopupMenuClick.h"

namespace Kesh::GUI::Buttons
{
TransparentToggle::TransparentToggle(const CallbackFunc& onClickToUse) : onClick(onClickToUse)
{
}

void TransparentToggle::mouseDown(const juce::MouseEvent& e)
{
    const auto popup = isPopupMenuClick(e);
    const SafePointer<TransparentToggle> safe(this);
    run(popup ? onRightTouch : onTouch);
    if (safe != nullptr && clickOnPress)
        run(popup ? onRightClick : onClick);
    if (safe != nullptr)
        setState(pressed);
}

void TransparentToggle::mouseUp(const juce::MouseEvent& e)
{
    const auto popup = isPopupMenuClick(e);
    const SafePointer<TransparentToggle> safe(this);
    // Still pressed means the pointer is inside, since mouseDrag sets idle outside.
    if (! clickOnPress && getState() == pressed)
        run(popup ? onRightClick : onClick);
    if (safe == nullptr)
        return;

    // Runs even when the click was cancelled, so that a gesture begun at the press can be closed.
    run(popup ? onRightRelease : onRelease);
    if (safe != nullptr)
        setState(isInside(e) ? hover : idle);
}
} // namespace Kesh::GUI::Buttons
