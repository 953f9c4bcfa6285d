#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/Knobs.h"
#include "editor/controls/Selectors.h"
#include "editor/controls/ProductButtons.h"
#include "engine/product/state/SynthParams.h"
#include "gui/images/SVGImage.h"
#include "gui/tooltips/Label.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// Unison (one or two voices, and their amount) and the sub-oscillator (level and octave).
// Message thread only.
class UnisonSubOct : public Widget
{
public:
    UnisonSubOct(Audio::Plugins::VelorinArp::SynthParams& synthParams, Audio::WavetableSynth::SubOSCParams& sub);
    ~UnisonSubOct() override;

    void resized() override;

    Audio::Plugins::VelorinArp::SynthParams& synthParams;
    Audio::WavetableSynth::SubOSCParams& sub;
    SVGImage unisonHeader;
    SVGImage subHeader;
    ArpLabel unisonCaption;
    ArpLabel amountCaption;
    ArpKnobNoLabel unisonAmount;
    // Shows on for two voices; a click switches between one and two.
    Toggle unisonToggle;
    ArpLabel subCaption;
    ArpLabel subOctaveCaption;
    ArpKnobNoLabel subVolume;
    PadSelector subOctave;
    ToolTips::Label unisonAmountValue;
    ToolTips::Label subVolumeValue;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
