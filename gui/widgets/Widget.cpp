/*
 * Ties a component to its asset scheme: the scheme is looked up when the parent chain changes,
 * then supplies the rectangles for placing children.
 */
#include "gui/widgets/Widget.h"

#include "plugin/editor/Utils.h"

namespace Kesh::GUI
{
Widget::Widget() : scheme(*this)
{
    setInterceptsMouseClicks(false, true);
}

Widget::~Widget()
{
    setLookAndFeel(nullptr);
    scheme.reloadListener.reset();
}

void Widget::placeElement(juce::Component& child, const juce::String& elementName)
{
    const auto entry = scheme.getEntry(elementName);
    // The casts keep the fraction: an entry 3 wide and 2 high gives 1.5.
    const auto aspect = (double) entry.width / (double) entry.height;
    Utils::setRelativeBounds(child, entry.getRelativeBounds(), entry.getPlacementFlags(), aspect);
}

void Widget::parentHierarchyChanged()
{
    scheme.get();
}

void Widget::paintOverChildren(juce::Graphics& g)
{
    if (! showOutline)
        return;
    g.setColour(juce::Colours::white);
    g.drawRect(getLocalBounds().toFloat(), 1.0f);
}
} // namespace Kesh::GUI
