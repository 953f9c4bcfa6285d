#pragma once

#include "editor/modules/OSCModule.h"
#include "editor/modules/UnisonSubOct.h"
#include "engine/product/state/SynthParams.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The oscillator page of the sound module: the first two oscillators and the unison and
// sub-oscillator panel. Message thread only.
class SynthModule : public Widget
{
public:
    explicit SynthModule(Audio::Plugins::VelorinArp::SynthParams& synthParams);
    ~SynthModule() override;

    void resized() override;

    Audio::Plugins::VelorinArp::SynthParams& synthParams;
    Audio::WavetableSynth::OscillatorParams& oscillators;
    OSCModule firstOscillator;
    OSCModule secondOscillator;
    UnisonSubOct unisonSub;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
