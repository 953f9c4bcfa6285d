#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/LabelledConnector.h"
#include "editor/mapping/InternalNoteSlider.h"
#include "gui/images/ImageComponent.h"
#include "gui/sliders/BpmSlider.h"
#include "gui/widgets/Widget.h"

// The number pads: a number dragged over a pad picture. Message thread only.
namespace Kesh::GUI::Plugins::VelorinArp
{
// The picture under every number and choice pad.
inline constexpr const char* padPicture = "SynthNumPad.png";

// A number dragged up and down over the pad, typed after a double click (at most three digits).
class PadSlider : public Widget
{
public:
    explicit PadSlider(const LabelledConnector& connector, float textHeight = defaultTextHeight);

    void resized() override;

    static constexpr float defaultTextHeight = 0.025f;

    LabelledConnector connector;
    ImageComponent pad;
    Sliders::BpmSlider slider;
};

// A PadSlider with a smaller number.
class PadSliderSmallFont : public PadSlider
{
public:
    explicit PadSliderSmallFont(const LabelledConnector& connector);

    static constexpr float smallTextHeight = 0.02f;
};

// The tempo pad with its "BPM" caption.
class TempoSlider : public Widget
{
public:
    explicit TempoSlider(const Parameters::Connector& connector);

    void resized() override;

    Parameters::Connector connector;
    ImageComponent pad;
    Sliders::BpmSlider slider;
    ArpLabel caption;
};

// A mapping pad's note: the number dragged over the pad and shown as a note name.
class NoteSlider : public Widget
{
public:
    explicit NoteSlider(const LabelledConnector& connector);

    void resized() override;

    LabelledConnector connector;
    ImageComponent pad;
    InternalNoteSlider slider;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
