#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/ArpSliders.h"
#include "editor/controls/ProductButtons.h"
#include "editor/header/PresetBrowser.h"
#include "editor/modules/ArpParamModule.h"
#include "editor/tuning/TuneModule.h"
#include "engine/product/state/State.h"
#include "framework/parameters/Listener.h"
#include "gui/images/ImageComponent.h"
#include "plugin/editor/OptionalComp.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The lower panel of the editor: the arpeggiator's parameters on the left; on the right, in the
// standalone program, the synthesiser's sound panel with its enable toggle, page switch, sound
// browser, reference pitch and master fader, and the audio settings button. While the synthesiser
// is off a dark overlay over the sound panel swallows its clicks. The plug-in edition shows the
// link panel on the right and gives the synthesiser's parts no place; they exist and stay bound.
// Message thread only; the State must outlive the holder.
class BottomModuleHolder : public Widget
{
public:
    explicit BottomModuleHolder(Audio::Plugins::VelorinArp::State& state);
    ~BottomModuleHolder() override;

    void resized() override;

    // Builds or removes the overlay for the current "SynthEnable".
    void bypassSynthChanged();

    static constexpr float sectionTitleHeight = 0.025f;

    Audio::Plugins::VelorinArp::State& state;
    Audio::Plugins::VelorinArp::SynthParams& synthParams;
    // Whether this is the plug-in edition's holder, decided once by the State's processor.
    const bool pluginEdition;

    ArpLabel volumeText;
    ArpSlider masterVolume;
    ArpLabel arpSettingsText;
    TuneModule tuneModule;
    ArpLabel synthText;
    SynthSwitch pageSwitch;
    Toggle bypassSynth;
    OptionalComp synthOverlay;
    ImageComponent arpParamBack;
    ImageComponent arpSectionBack;
    ImageComponent arpSectionShine;
    ImageComponent bottomBack;
    ImageComponent bottomHeader;
    ImageComponent bottomHeader2;
    ArpParamModule arpParamModule;
    OptionalComp settings;
    NextPrevSound soundPreset;
    OptionalComp soundModule;

private:
    void layOutStandalone();
    void layOutPlugin();

    // Declared last: gone before anything the overlay callback touches.
    Parameters::Listener bypassSynthListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
