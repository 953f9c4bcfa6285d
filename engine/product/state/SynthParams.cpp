#include "engine/product/state/SynthParams.h"

#include "engine/product/state/Params.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
SynthParams::SynthParams()
    : unison("Unison", "Unison", 1, 2, 1),
      unisonAmount("UnisonAmount", "Unison Amount", Params::floatRange(0.0f, 1.0f), 0.5f),
      synthEnable("SynthEnable", "Synth Enable", true),
      master("Master", "Master", -100.0f, 3.0f, 0.0f, 0.0f)
{
    master.inPresets = false;

    add(unison);
    add(unisonAmount);
    add(synthEnable);
    add(master);
    addList(synth, "Synth");
}
} // namespace Kesh::Audio::Plugins::VelorinArp
