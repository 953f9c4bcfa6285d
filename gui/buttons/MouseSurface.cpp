/*
 * Reduces JUCE's mouse callbacks to one state, so repeated drag events inside the surface stay
 * silent.
 */
#include "gui/buttons/MouseSurface.h"

namespace Kesh::GUI::Buttons
{
void MouseSurface::mouseEnter(const juce::MouseEvent&)
{
    setState(hover);
}

void MouseSurface::mouseExit(const juce::MouseEvent&)
{
    setState(idle);
}

void MouseSurface::mouseDrag(const juce::MouseEvent& e)
{
    setState(isInside(e) ? pressed : idle);
}

void MouseSurface::setState(int newState)
{
    if (newState == state)
        return;

    // Stored before the broadcast, because listeners read it back through getState.
    state = newState;
    broadcaster.call();
}
} // namespace Kesh::GUI::Buttons
