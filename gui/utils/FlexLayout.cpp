/*
 * Fills a JUCE flex box with equal items and, for layoutInRow, runs the layout and applies it in
 * one call.
 */
#include "gui/utils/FlexLayout.h"

#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Utils
{
FlexLayout::FlexLayout(juce::Component* const* first, juce::Component* const* last)
    : box(juce::FlexBox::Direction::row, juce::FlexBox::Wrap::noWrap, juce::FlexBox::AlignContent::stretch,
          juce::FlexBox::AlignItems::stretch, juce::FlexBox::JustifyContent::center)
{
    const auto count = (int) (last - first);
    // With four components each grows by 0.25; the sum is 1, so they fill the row.
    for (auto* it = first; it != last; ++it)
        box.items.add(juce::FlexItem(**it).withFlex(1.0f / (float) count));
}

void FlexLayout::addNested(const juce::FlexBox& inner, float flexGrow)
{
    // FlexItem keeps a pointer to the box, so the copy sits on the heap, where growth of the
    // vector can't move it.
    nested.push_back(std::make_unique<juce::FlexBox>(inner));
    box.items.add(juce::FlexItem(*nested.back()).withFlex(flexGrow));
}

void layoutInRow(juce::Component* const* components, int count, juce::Rectangle<int> area)
{
    if (components == nullptr || count <= 0)
        return;

    FlexLayout layout(components, components + count);
    layout.box.performLayout(area.toFloat());
    applyFlexBounds(layout.box);
}
} // namespace Kesh::GUI::Utils
