/*
 * Divides the synth parameters among three child panels: oscillators 0 and 1 go to one panel each,
 * and the unison panel gets the whole block along with its sub-oscillator part.
 */
#include "editor/modules/SynthModule.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The oscillators reference must stay declared before the two panels that are built from it.
SynthModule::SynthModule(Audio::Plugins::VelorinArp::SynthParams& synthParamsToUse)
    : synthParams(synthParamsToUse),
      oscillators(synthParams.synth.oscillators),
      firstOscillator(oscillators[0], 0),
      secondOscillator(oscillators[1], 1),
      unisonSub(synthParams, synthParams.synth.sub)
{
    addAndMakeVisible(firstOscillator);
    addAndMakeVisible(secondOscillator);
    addAndMakeVisible(unisonSub);
}

SynthModule::~SynthModule() = default;

void SynthModule::resized()
{
    placeElement(firstOscillator, "OSC1");
    placeElement(secondOscillator, "OSC2");
    placeElement(unisonSub, "UnisonSubOctModule");
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
