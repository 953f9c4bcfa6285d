#pragma once

#include "editor/controls/LabelledConnector.h"
#include "gui/images/ImageComponent.h"
#include "gui/images/SVGImage.h"
#include "gui/sliders/RotaryKnob.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// The small envelope knob: a dial under its turning pointer, with a hit box of its own that the
// layout may make larger than the dial. Message thread only.
class MiniArpKnob : public Widget
{
public:
    explicit MiniArpKnob(const LabelledConnector& connector);

    void resized() override;

    LabelledConnector connector;
    KnobWithBackground knob;
    TransparentSlider hitBox;
};

// The product's large knob without a caption: housing, shadow, dial, turning pointer and hit box,
// each at its element. Message thread only.
class ArpKnobNoLabel : public Widget
{
public:
    explicit ArpKnobNoLabel(const LabelledConnector& connector);

    void resized() override;

    LabelledConnector connector;
    SVGImage housing;
    ImageComponent shadow;
    SVGImage back;
    RotaryKnob knob;
    TransparentSlider hitBox;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
