/*
 * Builds the bubble as a stack of layers; the base class's resized() stretches every child, so the
 * background added by the derived class needs no layout of its own.
 */
#include "gui/tooltips/ValueLabel.h"

#include "gui/utils/FillChildren.h"

namespace Kesh::GUI::ToolTips
{
namespace
{
constexpr float bubbleTextHeight = 0.021f;
} // namespace

ValueLabel::ValueLabel(const Parameters::Connector& connector) : valueText(connector)
{
    valueText.fontHeight = bubbleTextHeight;
    addAndMakeVisible(valueText);
}

void ValueLabel::resized()
{
    Utils::fillWithChildren(*this);
}

ValueLabelWithBackground::ValueLabelWithBackground(const Parameters::Connector& connector,
                                                   const Binaries::Resource& backgroundImage)
    : ValueLabel(connector), background(backgroundImage, juce::RectanglePlacement::stretchToFit)
{
    addAndMakeVisible(background);
    // The base constructor added the text first, so the background would otherwise cover it.
    background.toBack();
}
} // namespace Kesh::GUI::ToolTips
