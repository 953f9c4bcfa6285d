#include "editor/modules/ValueArea.h"

#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
void placeValueArea(Widget& panel, ToolTips::Label& label, const juce::String& elementName)
{
    label.placedByParent = true;
    // The bubble sits in its popup, which covers it over the editor once attached.
    if (auto* bubble = label.getBubble())
        if (auto* popup = bubble->getParentComponent())
            Utils::setRelativeBounds(*popup, panel.scheme.getEntry(elementName).getRelativeBounds());
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
