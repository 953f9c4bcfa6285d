/*
 * Hands the base connector a callback holding a SafePointer, which turns null, not dangling, when
 * the component is deleted.
 */
#include "gui/sliders/UpdateParamConnector.h"

#include "engine/product/ui/UpdateContainer.h"

namespace Kesh::GUI
{
UpdateParamConnector::UpdateParamConnector(Ref<juce::Component> component, const Parameters::Connector& connector)
    : UpdatingConnector(connector, [safe = juce::Component::SafePointer<juce::Component>(component.get())] {
          UpdateContainer::updateNearest(safe.getComponent());
      })
{
}
} // namespace Kesh::GUI
