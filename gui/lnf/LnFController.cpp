/*
 * Sets a look-and-feel on a component and clears it in the destructor or, if the component is
 * deleted earlier, in componentBeingDeleted, which nulls the pointer so that the destructor leaves
 * the component alone.
 */
#include "gui/lnf/LnFController.h"

namespace Kesh::GUI
{
LnFController::LnFController(juce::Component& componentToBind, juce::LookAndFeel& lookAndFeel)
    : component(&componentToBind)
{
    componentToBind.addComponentListener(this);
    componentToBind.setLookAndFeel(&lookAndFeel);
}

LnFController::~LnFController()
{
    if (component == nullptr)
        return;
    component->setLookAndFeel(nullptr);
    component->removeComponentListener(this);
}

void LnFController::componentBeingDeleted(juce::Component& deleted)
{
    deleted.setLookAndFeel(nullptr);
    deleted.removeComponentListener(this);
    component = nullptr;
}
} // namespace Kesh::GUI
