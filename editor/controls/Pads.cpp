/*
 * Lays a draggable number over a pad picture, for plain numbers, the tempo and note names. Each
 * constructor adds the picture first and the slider after it, so the slider is in front and takes
 * the drags.
 */
#include "editor/controls/Pads.h"

#include "gui/utils/FillChildren.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
PadSlider::PadSlider(const LabelledConnector& connectorToUse, float textHeight)
    : connector(connectorToUse), pad(padPicture), slider(connector.connector)
{
    slider.label.fontHeight = textHeight;
    addAndMakeVisible(pad);
    addAndMakeVisible(slider);
}

void PadSlider::resized()
{
    Utils::fillWithChildren(*this);
}

PadSliderSmallFont::PadSliderSmallFont(const LabelledConnector& c) : PadSlider(c, smallTextHeight)
{
}

TempoSlider::TempoSlider(const Parameters::Connector& connectorToUse)
    : connector(connectorToUse), pad(padPicture), slider(connector), caption("BPM")
{
    // Uses the small pads' constant without deriving from them: a change to it resizes both
    // numbers.
    slider.label.fontHeight = PadSliderSmallFont::smallTextHeight;
    caption.fontHeight = 0.019f;
    addAndMakeVisible(pad);
    addAndMakeVisible(slider);
    addAndMakeVisible(caption);
}

void TempoSlider::resized()
{
    // Picture and slider share one element, so the number's drag area stays on the pad.
    placeElement(pad, "TempoPad");
    placeElement(slider, "TempoPad");
    placeElement(caption, "TempoLabel");
}

NoteSlider::NoteSlider(const LabelledConnector& connectorToUse)
    : connector(connectorToUse), pad(padPicture), slider(connector.connector)
{
    addAndMakeVisible(pad);
    addAndMakeVisible(slider);
}

void NoteSlider::resized()
{
    Utils::fillWithChildren(*this);
}
} // namespace Kesh::GUI::Plugins::VelorinArp
