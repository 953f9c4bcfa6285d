#pragma once

#include "editor/controls/LabelledConnector.h"
#include "gui/images/SVGImage.h"
#include "gui/meters/MeterBar.h"
#include "gui/sliders/SliderHandles.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// A horizontal fader: a track picture with a handle that moves with the value and is dragged
// sideways. Message thread only.
class ArpHorizontalSlider : public Widget
{
public:
    explicit ArpHorizontalSlider(const LabelledConnector& connector);

    void resized() override;

    LabelledConnector connector;
    SVGImage back;
    HorizontalSliderHandle handle;
};

// The vertical master fader with the level meter of `level` behind its handle; the whole fader is
// the drag surface. The meter counts as one of the level's readers while the fader exists.
// Message thread only.
class ArpSlider : public Widget
{
public:
    ArpSlider(const Parameters::Connector& connector, Audio::LevelMeterSource& level);

    void resized() override;

    Parameters::Connector connector;
    SVGImage back;
    Visualizers::MeterBar meter;
    VerticalSliderHandle handle;
    TransparentSlider slider;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
