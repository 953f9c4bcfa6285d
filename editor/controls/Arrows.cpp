/*
 * Moves a parameter to a neighbouring choice when an arrow is clicked. The base class's surface
 * calls step(), which reads what it needs into locals and then changes the index inside one undo
 * transaction. The two concrete arrows only supply a direction, an undo name and pictures.
 */
#include "editor/controls/Arrows.h"

#include "framework/undo/Interface.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
StepArrow::StepArrow(const Parameters::Connector& connectorToUse, int directionToUse, const juce::String& undoNameToUse,
                     const Buttons::ImageSet& images)
    : SurfaceAndPictures([this] { step(); }, images, false),
      connector(connectorToUse),
      direction(directionToUse),
      undoName(undoNameToUse)
{
}

void StepArrow::step()
{
    // Everything is read before the value changes: a listener of the parameter may rebuild the
    // panel and delete this arrow.
    auto& undo = Undo::Interface::find(this);
    // The copy keeps a share in the parameter, so setIndex has a live target even if this arrow is
    // deleted during the call.
    auto target = connector;
    const auto name = undoName;
    // From index 3, "Next" asks for 4 and "Prev" for 2; from 0, "Prev" passes -1 on as it is.
    const auto index = target.getIndex() + direction;

    undo.beginTransaction();
    target.setIndex(index);
    undo.markChanged();
    undo.endTransaction(name);
}

NextArrowGeneric::NextArrowGeneric(const Parameters::Connector& c) : StepArrow(c, 1, "Next", images())
{
}

Buttons::ImageSet NextArrowGeneric::images()
{
    return makeImageSet("ArpNextArrowOff.svg", "ArpNextArrowOff.svg", "ArpNextArrowHover.svg", "ArpNextArrowHover.svg",
                        "ArpNextArrowPressed.svg", "ArpNextArrowPressed.svg");
}

PreviousArrowGeneric::PreviousArrowGeneric(const Parameters::Connector& c) : StepArrow(c, -1, "Prev", images())
{
}

Buttons::ImageSet PreviousArrowGeneric::images()
{
    return makeImageSet("ArpPrevArrowOff.svg", "ArpPrevArrowOff.svg", "ArpPrevArrowHover.svg", "ArpPrevArrowHover.svg",
                        "ArpPrevArrowPressed.svg", "ArpPrevArrowPressed.svg");
}
} // namespace Kesh::GUI::Plugins::VelorinArp
