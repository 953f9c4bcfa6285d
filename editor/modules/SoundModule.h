#pragma once

#include "engine/product/state/Params.h"
#include "engine/product/state/SynthParams.h"
#include "framework/parameters/Listener.h"
#include "gui/widgets/Widget.h"
#include "plugin/editor/OptionalComp.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The synthesiser area of the standalone editor: the oscillator page while the State's page flag
// `synthSwitch` is set, else the amp and effects page. Only one page exists at a time: a change of
// the flag deletes the shown page with all its controls and builds the other anew, so parameter
// values are untouched. Message thread only; both parameter blocks must outlive the module.
class SoundModule : public Widget
{
public:
    SoundModule(Audio::Plugins::VelorinArp::Params& params, Audio::Plugins::VelorinArp::SynthParams& synthParams);
    ~SoundModule() override;

    void resized() override;

    // Builds the page of the flag's current value and empties the other slot.
    void synthSwitchListener();

    Audio::Plugins::VelorinArp::Params& params;
    Audio::Plugins::VelorinArp::SynthParams& synthParams;
    OptionalComp oscillatorSlot;
    OptionalComp ampFxSlot;

private:
    // Declared last: no page is built while the module dies.
    Parameters::Listener pageListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
