/*
 * Keeps a borrowed child at a fractional rectangle, reapplied on each resize; the child must
 * outlive any later resized call.
 */
#include "gui/widgets/PadderComp.h"

#include "plugin/editor/Utils.h"

namespace Kesh::GUI
{
PadderComp::PadderComp(juce::Component& childToHold, juce::Rectangle<float> relativeToUse)
    : child(&childToHold), relative(relativeToUse)
{
    setInterceptsMouseClicks(false, true);
    addAndMakeVisible(childToHold);
}

PadderComp::~PadderComp() = default;

void PadderComp::resized()
{
    Utils::setRelativeBounds(*child, relative);
}
} // namespace Kesh::GUI
