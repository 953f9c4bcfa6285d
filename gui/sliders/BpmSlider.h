#pragma once

#include "gui/labels/ParamValue.h"
#include "gui/sliders/TransparentSlider.h"
#include "gui/sliders/UpdateParamConnector.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Sliders
{
// The tempo control: the number (whole beats per minute, up to three digits) over an invisible
// slider. Dragging changes the tempo like any slider; a double-click opens a typing field over the
// number that takes at most three digits. Every change asks the editor to update. Message thread
// only.
class BpmSlider : public Widget
{
public:
    explicit BpmSlider(const Parameters::Connector& connector);

    // Heard from the slider: opens the typing field, whatever the event.
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void resized() override;

    UpdateParamConnector connector;
    TransparentSlider slider;
    Labels::Bpm label;
};
} // namespace Kesh::GUI::Sliders
