#include "gui/buttons/Transparent.h"

namespace Kesh::GUI::Buttons
{
Transparent::Transparent()
{
    setAlpha(0.0f);
}

void Transparent::mouseDown(const juce::MouseEvent&)
{
    setState(pressed);
    run(onPress);
}

void Transparent::mouseUp(const juce::MouseEvent& e)
{
    const SafePointer<Transparent> safe(this);
    // The click may delete the area (a menu entry rebuilding the panel).
    if (isInside(e))
        run(onClick);
    if (safe != nullptr)
        setState(idle);
}
} // namespace Kesh::GUI::Buttons
