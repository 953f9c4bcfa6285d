#pragma once

#include "engine/midiplayer/MidiPlayerState.h"
#include "engine/product/learn/MIDIMap.h"
#include "engine/product/patterns/LivePatterns.h"
#include "engine/product/state/LevelMeterSource.h"
#include "engine/product/state/Params.h"
#include "engine/product/state/SynthPreset.h"
#include "engine/product/ui/GUIMapping.h"
#include "engine/product/ui/KeyboardState.h"
#include "engine/product/ui/OctaveRange.h"
#include "engine/product/ui/UIState.h"
#include "framework/core/Atomic.h"
#include "framework/parameters/Connector.h"
#include "framework/parameters/Listener.h"
#include "online/links/LinksManager.h"
#include "plugin/params/StateBase.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
// The product's whole state and, at the same time, the arpeggiator's preset class: one object is
// saved as a preset file (mode 0: the patterns and the transport), as the host state and as undo
// snapshots (mode 1: everything). The processor shell creates it, registers `params` with itself
// and loads the defaults.
//
// Construction, destruction, every load, save and edit, and every listener run on the message
// thread. The audio thread reads only atomics, parameter values and rings owned here (see each
// member), never taking a lock.
class State : public Plugin::State<Params, Plugin::StateBase>
{
public:
    // Members in declaration order, then: the synthesiser's lists on an inner processor of their
    // own, the first two oscillators on, the slots compiled, the product's screen record and last
    // the 37 host parameters, once every target exists.
    State();
    ~State() override;

    // 0.5.3: older presets and states are not read at all.
    Version getMinimumVersion() const override;
    // "WELCOME.json" in the shared preset folder.
    juce::File getDefaultPresetFile() const override;
    // The default arpeggiator preset, then the default sound (each class unpacks its factory
    // archive on first use; a missing file loads nothing).
    void loadDefault() override;
    // "Patterns" (with "Sequencer" and, in mode 1, "active"), then in mode 1 only "MidiPlayer",
    // "Synth", "Octave", "UI" and "MIDI". Loading recompiles the slots at the end; saving in mode 1
    // first brings the block's copies up to date.
    void reflectContent(ReflectorBase& reflector) override;
    // The sound, which also loads on its own.
    std::vector<Presets::Base*> getInnerPresets() override;

    // The block process keeps copies of some values inside what mode 1 saves: the live switch
    // quantisation from "Quantize"; in the standalone program every oscillator's unison from
    // "Unison" and "UnisonAmount"; in the plug-in on its own clock the engine tempo from "BPM".
    // Sets them now as the next block will, so that a saved state does not depend on whether a
    // block has run since those values changed. Nothing while no processor holds the state.
    // Message thread.
    void updateBlockCopies();

    // Whether the processor holding this state is the plug-in (which keeps the synthesiser off).
    // False while no processor is set.
    bool isPluginInstance() const;
    // In the plug-in only: sets "SynthEnable" to off (with its listener notification) when it is
    // on. Message thread.
    void keepSynthOffInPlugin();

    UIState uiState;
    // The editor's key commands; kept here so that they outlive any one editor window.
    GUI::Keyboard::Map keyMap;
    // What the editor's snap toggle binds to.
    Parameters::Connector snapConnector;
    // The pattern slot a mapping note or retrigger asks for, -1 for none; consumed by the audio
    // thread.
    Atomic<int> requestedSlot { -1 };
    Sequencer::MidiPlayer::State midiPlayer;
    // The editor's copy of the chord map and the ring the audio thread fills.
    GUIMapping guiMapping;
    MIDIMap midiMap;
    LivePatterns livePatterns;
    SynthPreset synthPreset;
    LevelMeterSource outputLevel;
    OctaveRange octaveRange;
    // The product's web addresses, for the editor's link buttons; stateless.
    GUI::Plugins::VelorinArp::LinksManager linksManager;
    // Recompile the slots (and, in the plug-in, keep the synthesiser off) on the tick after
    // "Swing" or "SwingRef" changed, whoever changed it.
    Parameters::Listener swingListener;
    Parameters::Listener swingRefListener;

private:
    void swingChanged();
    void addHostParameters();
    void reflectPatterns(Reflector& reflector);
};
} // namespace Kesh::Audio::Plugins::VelorinArp
