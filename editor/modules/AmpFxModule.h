#pragma once

#include "audio/wavetable/Params.h"
#include "editor/controls/ArpLabel.h"
#include "editor/modules/ADSRModule.h"
#include "editor/modules/DelayModule.h"
#include "editor/modules/FilterModule.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The amp and effects page of the sound module: envelope, filter and delay under their titles.
// Message thread only.
class AmpFxModule : public Widget
{
public:
    explicit AmpFxModule(Audio::WavetableSynth::Params& params);
    ~AmpFxModule() override;

    void resized() override;

    static constexpr juce::uint32 titleColour = 0xff966496;

    Audio::WavetableSynth::Params& params;
    ArpLabel ampTitle;
    ArpLabel filterTitle;
    ArpLabel delayTitle;
    ADSRModule envelope;
    FilterModule filter;
    DelayModule delay;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
