/*
 * Assembles the lower part of the editor in two editions, chosen once from isPluginInstance and
 * kept in pluginEdition. The plug-in edition puts a MIDI link module into the soundModule holder;
 * the other puts the synthesiser's SoundModule there and may add a settings button. The same flag
 * later picks the layout. Independently of that, a listener on the synth-enable parameter puts an
 * overlay in place while the synthesiser is off and takes it away when it is on.
 */
#include "editor/modules/BottomModuleHolder.h"

#include "editor/modules/MIDILinkModule.h"
#include "editor/modules/SoundModule.h"
#include "gui/scheme/SolidFill.h"
#include "plugin/editor/Utils.h"

#include <memory>

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// Both editions build the same members; they differ in what the holders contain and in what gets a
// place.
BottomModuleHolder::BottomModuleHolder(Audio::Plugins::VelorinArp::State& stateToUse)
    : state(stateToUse),
      synthParams(state.synthPreset.params),
      pluginEdition(state.isPluginInstance()),
      volumeText("VOL"),
      masterVolume(Parameters::Connector(synthParams.master), state.outputLevel),
      arpSettingsText("CHORDS"),
      tuneModule(state),
      synthText("SYNTH"),
      pageSwitch(Parameters::Connector(state.params.synthSwitch)),
      bypassSynth(Parameters::Connector(*synthParams.synthEnable.parameter)),
      arpParamBack("ArpParamModuleBack.png"),
      arpSectionBack("ModuleBack.png"),
      arpSectionShine("Shine.png"),
      bottomBack("BottomBack2.png"),
      bottomHeader("HeaderBackStroke.png"),
      bottomHeader2("PreviewBack.png"),
      arpParamModule(state),
      soundPreset(state.synthPreset),
      bypassSynthListener(Parameters::Connector(synthParams.synthEnable), [this] { bypassSynthChanged(); }, true)
{
    // The order is the stacking order: the backs lie lowest, and synthOverlay covers the earlier
    // children it overlaps, such as soundModule. Those listed after it, from settings to
    // tuneModule, stay above it and keep their clicks.
    for (auto* child : std::initializer_list<juce::Component*> {
             &arpParamBack, &arpSectionBack, &bottomBack, &bottomHeader, &bottomHeader2, &arpParamModule,
             &arpSectionShine, &soundModule, &arpSettingsText, &synthText, &bypassSynth, &synthOverlay, &settings,
             &masterVolume, &pageSwitch, &volumeText, &soundPreset, &tuneModule })
        addAndMakeVisible(child);

    for (auto* title : { &arpSettingsText, &synthText })
    {
        title->fontHeight = sectionTitleHeight;
        title->repaint();
    }

    // Returning early leaves the settings holder empty in the plug-in.
    if (pluginEdition)
    {
        soundModule.setContent(std::make_unique<MIDILinkModule>());
        return;
    }

    soundModule.setContent(std::make_unique<SoundModule>(state.params, synthParams));
    // Not being a plug-in instance is not enough for a settings button: the process must also run
    // as a standalone application.
    if (juce::JUCEApplicationBase::isStandaloneApp())
        settings.setContent(std::make_unique<SettingsButton>());
}

BottomModuleHolder::~BottomModuleHolder() = default;

void BottomModuleHolder::resized()
{
    Utils::setRelativeBounds(arpParamBack, { 0.0f, 0.0f, 1.0f, 1.0f });
    if (pluginEdition)
        layOutPlugin();
    else
        layOutStandalone();
}

void BottomModuleHolder::layOutStandalone()
{
    placeElement(bypassSynth, "BypassSynth");
    placeElement(arpSettingsText, "ArpSettingsText");
    placeElement(synthText, "SynthText");
    placeElement(pageSwitch, "SynthSwitch");
    placeElement(arpParamModule, "ArpParamModule");
    placeElement(arpSectionBack, "ArpSectionBack");
    // The shine shares the section back's element, so both cover the same area, but it was added
    // after arpParamModule and is drawn above it.
    placeElement(arpSectionShine, "ArpSectionBack");
    placeElement(soundModule, "SoundModule");
    placeElement(synthOverlay, "SynthOverlay");
    placeElement(settings, "Settings");
    placeElement(tuneModule, "TuneModule");
    placeElement(volumeText, "MasterVolText");
    placeElement(masterVolume, "MasterVolume");
    placeElement(soundPreset, "SoundPreset");
    placeElement(bottomBack, "BottomBack");
    placeElement(bottomHeader, "BottomHeader");
    placeElement(bottomHeader2, "BottomHeader2");
}

// Works by omission: a JUCE component starts with an empty area, so a child that gets no bounds
// here does not show, although it was added as visible.
void BottomModuleHolder::layOutPlugin()
{
    // The synthesiser's parts get no place: never drawn, never under the mouse.
    placeElement(soundModule, "MIDILinksModule");
    placeElement(arpParamModule, "ArpParamModule");
    placeElement(arpSectionBack, "ArpSectionBack");
    placeElement(arpSectionShine, "ArpSectionBack");
    placeElement(bottomBack, "BottomBack");
    placeElement(bottomHeader, "BottomHeader");
    placeElement(bottomHeader2, "BottomHeader2");
    placeElement(arpSettingsText, "ArpSettingsText");
}

void BottomModuleHolder::bypassSynthChanged()
{
    // The value is read afresh here, so the result depends only on the parameter's present state
    // and not on how often this was called.
    if (Parameters::Connector(synthParams.synthEnable).getBool())
    {
        synthOverlay.setContent(nullptr);
        return;
    }

    auto overlay = std::make_unique<Generic::SolidFill>("SynthOverlay");
    // Taken before the move, which leaves overlay empty. The holder owns the fill from then on, so
    // this pointer is used only within this call.
    auto* fill = overlay.get();
    synthOverlay.setContent(std::move(overlay));
    // A plain fill lets clicks through; this one swallows every click on the covered controls.
    fill->setInterceptsMouseClicks(true, true);
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
