#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Utils
{
void setRelativeBounds(juce::Component& component, float x, float y, float width, float height, int placementFlags,
                       float aspectRatio)
{
    const auto* parent = component.getParentComponent();
    if (parent == nullptr || parent->getWidth() <= 0 || parent->getHeight() <= 0)
        return;

    const auto parentWidth = (float) parent->getWidth();
    const auto parentHeight = (float) parent->getHeight();
    const juce::Rectangle<float> area { x * parentWidth, y * parentHeight, width * parentWidth, height * parentHeight };

    if ((placementFlags & juce::RectanglePlacement::stretchToFit) != 0 || aspectRatio <= 0.0f)
    {
        component.setBounds(area.toNearestInt());
        return;
    }

    const juce::Rectangle<float> shape { 0.0f, 0.0f, aspectRatio, 1.0f };
    component.setBounds(juce::RectanglePlacement(placementFlags).appliedTo(shape, area).toNearestInt());
}

void applyFlexBounds(const juce::FlexBox& box)
{
    for (const auto& item : box.items)
    {
        if (item.associatedComponent != nullptr)
            item.associatedComponent->setBounds(item.currentBounds.toNearestInt());

        if (item.associatedFlexBox != nullptr)
            applyFlexBounds(*item.associatedFlexBox);
    }
}
} // namespace Kesh::GUI::Utils
