/*
 * Turns fractional rectangles into component placements. setRelativeBounds scales fractions by the
 * parent's size and, without stretchToFit, fits a shape of the wanted aspect ratio into the
 * result; applyFlexBounds walks a box that has already been laid out. Both end in setExactBounds,
 * which splits a rectangle into whole-pixel bounds and a transform for the remainder.
 */
#include "plugin/editor/Utils.h"

#include <cmath>

namespace Kesh::GUI::Utils
{
namespace
{
// The rectangle of the element's own shape that covers the area, at the area's position; the
// placement then scales it back into the area.
juce::Rectangle<double> coveringShape(juce::Rectangle<double> area, double aspectRatio)
{
    auto width = area.getWidth();
    auto height = area.getHeight();
    const auto ratio = width / height;
    // The side that is too short grows. An area of 200 x 100 with aspect ratio 1 has ratio 2, so
    // the height becomes 200 / 1 = 200; a plain centred placement then shrinks the 200 x 200 shape
    // to 100 x 100.
    if (ratio > aspectRatio)
        height = width / aspectRatio;
    else if (ratio < aspectRatio)
        width = aspectRatio * height;

    // An element of no height has an endless aspect: it keeps the area's own shape.
    if (! std::isfinite(width) || ! std::isfinite(height))
        return area;
    return { area.getX(), area.getY(), juce::jmax(0.0, width), juce::jmax(0.0, height) };
}
} // namespace

void setRelativeBounds(juce::Component& component, juce::Rectangle<float> relative, int placementFlags,
                       double aspectRatio)
{
    const auto* parent = component.getParentComponent();
    // The size checks also keep coveringShape from dividing by a height of zero.
    if (parent == nullptr || parent->getWidth() <= 0 || parent->getHeight() <= 0 || relative.getWidth() <= 0.0f
        || relative.getHeight() <= 0.0f)
        return;

    const auto parentWidth = (float) parent->getWidth();
    const auto parentHeight = (float) parent->getHeight();
    const juce::Rectangle<float> area { relative.getX() * parentWidth, relative.getY() * parentHeight,
                                        relative.getWidth() * parentWidth, relative.getHeight() * parentHeight };

    if ((placementFlags & juce::RectanglePlacement::stretchToFit) != 0)
    {
        setExactBounds(component, area.getPosition(), { area.getWidth(), area.getHeight() });
        return;
    }

    const auto target = area.toDouble();
    const auto placed = juce::RectanglePlacement(placementFlags).appliedTo(coveringShape(target, aspectRatio), target);
    setExactBounds(component, placed.getPosition().toFloat(), { (float) placed.getWidth(), (float) placed.getHeight() });
}

void setExactBounds(juce::Component& component, juce::Point<float> position, juce::Point<float> size)
{
    const juce::Rectangle<int> whole { juce::roundToInt(position.x), juce::roundToInt(position.y),
                                       juce::roundToInt(size.x), juce::roundToInt(size.y) };
    // A width of 0.4 rounds to 0, and the scale below would divide by it.
    if (whole.getWidth() <= 0 || whole.getHeight() <= 0)
    {
        component.setBounds(whole);
        return;
    }

    // The identity first, so that the new bounds are not read through the old transform.
    component.setTransform({});
    component.setBounds(whole);
    // The transform acts on the bounds in the parent's coordinates: move them to the origin,
    // scale, move to the exact position. For x 10.4 and width 99.6 the bounds are 10 and 100, the
    // scale is 0.996, and the edges land on 10.4 and 110.
    component.setTransform(juce::AffineTransform::translation((float) -whole.getX(), (float) -whole.getY())
                               .scaled(size.x / (float) whole.getWidth(), size.y / (float) whole.getHeight())
                               .translated(position.x, position.y));
}

void applyFlexBounds(const juce::FlexBox& box)
{
    for (const auto& item : box.items)
    {
        // An item's component takes precedence over its nested box, and an item with neither is
        // only a spacer. Nested items hold rectangles in the same coordinates as the outer ones,
        // so no offset is added.
        if (item.associatedComponent != nullptr)
        {
            const auto& bounds = item.currentBounds;
            setExactBounds(*item.associatedComponent, bounds.getPosition(), { bounds.getWidth(), bounds.getHeight() });
        }
        else if (item.associatedFlexBox != nullptr)
            applyFlexBounds(*item.associatedFlexBox);
    }
}
} // namespace Kesh::GUI::Utils
