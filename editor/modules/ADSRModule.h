#pragma once

#include "audio/wavetable/Params.h"
#include "editor/controls/ArpLabel.h"
#include "editor/controls/Knobs.h"
#include "gui/images/SVGImage.h"
#include "gui/tooltips/Label.h"

#include <array>

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The envelope: attack, decay, sustain and release, each a small knob with its caption and value
// bubble. Message thread only.
class ADSRModule : public Widget
{
public:
    explicit ADSRModule(Audio::WavetableSynth::ADSRParams& params);
    ~ADSRModule() override;

    void resized() override;

    Audio::WavetableSynth::ADSRParams& params;
    SVGImage header;
    std::array<MiniArpKnob, 4> knobs;
    std::array<ArpLabel, 4> captions;
    std::array<ToolTips::Label, 4> values;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
