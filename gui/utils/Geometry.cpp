/*
 * Expresses one component's rectangle as fractions of another's size.
 */
#include "gui/utils/Geometry.h"

namespace Kesh::GUI::Utils
{
juce::Rectangle<float> getAreaRelativeTo(Kesh::Ref<juce::Component> source, Kesh::Ref<juce::Component> target)
{
    if (source.get() == nullptr || target.get() == nullptr || target->getWidth() <= 0 || target->getHeight() <= 0)
        return {};

    const auto area = target->getLocalArea(source.get(), source->getLocalBounds().toFloat());
    const auto width = (float) target->getWidth();
    const auto height = (float) target->getHeight();
    // A source 100 wide at x 200 in a target 1000 wide gives x 0.2 and width 0.1.
    return { area.getX() / width, area.getY() / height, area.getWidth() / width, area.getHeight() / height };
}
} // namespace Kesh::GUI::Utils
