/*
 * Fills one of two slots with a newly built page and empties the other, as synthSwitch says,
 * whenever the page listener calls back.
 */
#include "editor/modules/SoundModule.h"

#include "editor/modules/AmpFxModule.h"
#include "editor/modules/SynthModule.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
SoundModule::SoundModule(Audio::Plugins::VelorinArp::Params& paramsToUse,
                         Audio::Plugins::VelorinArp::SynthParams& synthParamsToUse)
    : params(paramsToUse),
      synthParams(synthParamsToUse),
      pageListener(Parameters::Connector(params.synthSwitch), [this] { synthSwitchListener(); }, true)
{
    // The slots are the children, not the pages, so resized need not know which page is shown.
    addAndMakeVisible(oscillatorSlot);
    addAndMakeVisible(ampFxSlot);
}

SoundModule::~SoundModule() = default;

void SoundModule::resized()
{
    placeElement(oscillatorSlot, "SynthModule");
    placeElement(ampFxSlot, "AmpFxModule");
}

void SoundModule::synthSwitchListener()
{
    if (params.synthSwitch)
    {
        oscillatorSlot.setContent(std::make_unique<SynthModule>(synthParams));
        ampFxSlot.setContent(nullptr);
        return;
    }
    oscillatorSlot.setContent(nullptr);
    // This page needs only the synth block; the oscillator page takes all of synthParams because
    // its unison controls use fields outside synth.
    ampFxSlot.setContent(std::make_unique<AmpFxModule>(synthParams.synth));
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
