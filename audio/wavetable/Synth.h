#pragma once

#include "audio/synth/DefaultVoiceStealer.h"
#include "audio/synth/MPESynth.h"
#include "audio/wavetable/Voice.h"

namespace Kesh::Audio::WavetableSynth
{
// The product's synthesiser: a fixed number of wavetable voices (64 unless the product says
// otherwise; 0 gives a silent synthesiser). Threads as for MPESynth.
class Synth : public MPESynth<Voice, DefaultVoiceStealer>
{
public:
    static constexpr int defaultNumVoices = 64;

    explicit Synth(int numVoices = defaultNumVoices);
    ~Synth() override;
};
} // namespace Kesh::Audio::WavetableSynth
