#pragma once

#include "audio/wavetable/Params.h"
#include "editor/controls/ArpLabel.h"
#include "editor/controls/Knobs.h"
#include "gui/images/SVGImage.h"
#include "gui/tooltips/Label.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The filter: cutoff, resonance and key tracking. Its enable parameter has no control here.
// Message thread only.
class FilterModule : public Widget
{
public:
    explicit FilterModule(Audio::WavetableSynth::FilterParams& params);
    ~FilterModule() override;

    void resized() override;

    Audio::WavetableSynth::FilterParams& params;
    SVGImage header;
    ArpKnobNoLabel cutoff;
    ArpLabel cutoffCaption;
    ArpKnobNoLabel resonance;
    ArpLabel resonanceCaption;
    ArpKnobNoLabel keyTracking;
    ArpLabel keyTrackingCaption;
    ToolTips::Label cutoffValue;
    ToolTips::Label resonanceValue;
    ToolTips::Label keyTrackingValue;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
