/*
 * Finds the part of the editor that refreshes the model by walking up the component tree, and ends
 * an edit with that refresh plus one undo step.
 */
#include "engine/product/ui/UpdateContainer.h"

#include "framework/undo/Interface.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
UpdateContainer* UpdateContainer::find(Ref<juce::Component> component)
{
    for (auto* c = component.get(); c != nullptr; c = c->getParentComponent())
        if (auto* container = dynamic_cast<UpdateContainer*>(c))
            return container;
    return nullptr;
}

void UpdateContainer::updateNearest(Ref<juce::Component> component)
{
    // Even a component that is itself a container is skipped here while it has no parent.
    if (component.get() == nullptr || component->getParentComponent() == nullptr)
        return;
    if (auto* container = find(component))
        container->update();
}

namespace Helpers
{
void commitEdit(Ref<juce::Component> component, const juce::String& undoName)
{
    UpdateContainer::updateNearest(component);

    auto& undo = Undo::Interface::find(component);
    undo.beginTransaction();
    undo.markChanged();
    undo.endTransaction(undoName);
}
} // namespace Helpers
} // namespace Kesh::GUI
