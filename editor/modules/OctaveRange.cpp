/*
 * Puts two octave selectors and their captions on a panel and passes the given connectors on; no
 * limit is checked here, so the rule that the minimum stays below the maximum has to come with
 * those connectors.
 */
#include "editor/modules/OctaveRange.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
OctaveRange::OctaveRange(const Parameters::Connector& minimum, const Parameters::Connector& maximum)
    : title("OCT RANGE"),
      minimumCaption("Min"),
      maximumCaption("Max"),
      minimumSelector({ minimum, "Label" }),
      maximumSelector({ maximum, "Label" })
{
    addAndMakeVisible(minimumSelector);
    addAndMakeVisible(maximumSelector);
    addAndMakeVisible(title);
    addAndMakeVisible(minimumCaption);
    addAndMakeVisible(maximumCaption);
}

OctaveRange::~OctaveRange() = default;

void OctaveRange::resized()
{
    // The children have no size, and so stay unseen, until this has run.
    placeElement(minimumSelector, "MinOct");
    placeElement(maximumSelector, "MaxOct");
    placeElement(title, "OctRangeText");
    placeElement(minimumCaption, "MinText");
    placeElement(maximumCaption, "MaxText");
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
