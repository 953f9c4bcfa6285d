/*
 * Joins the patterns, transport, sound and editor settings into one object and maps them to a
 * single reflected tree. The constructor fills the parts, compiles the slots and then publishes
 * the parameters to the host under fixed ids. reflectContent serves both directions: it refreshes
 * the block's copies before an instance save, leaves the pattern part to reflectPatterns, and
 * rebuilds the slots after a load. Swing changes arrive through two listeners and end in the same
 * rebuild.
 */
#include "engine/product/state/State.h"

#include "engine/midiplayer/ChoiceParam.h"
#include "engine/product/state/ScreenState.h"
#include "framework/binaries/Registry.h"
#include "framework/reflection/ChildContainerSerializer.h"
#include "framework/reflection/Reflector.h"
#include "plugin/processor/ProcessorBase.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
namespace
{
// Any mode other than instanceMode counts as a preset, so a holder can be kept out of preset files
// and still travel in the host state.
bool isStored(const ParamHolderBase& holder, int mode)
{
    return mode == ReflectorBase::instanceMode ? holder.inInstanceState : holder.inPresets;
}

// "Transport" → {"BPM": {"value"}, "Swing": {"Value"}, "SwingRef": {"Value"}}, all as texts.
struct TransportRecord
{
    Sequencer::TransportControl& transport;

    void reflect(Reflector& reflector)
    {
        // Saving writes the tempo without a check. On loading, a "value" of any type but text is
        // passed over too, so the tempo in use stays.
        if (auto* bpm = Reflector::asReflector(reflector.getChild("BPM")))
        {
            // The tempo's own reflect reads a missing text as 0 BPM; a tree without one keeps the
            // tempo instead.
            if (! bpm->isLoading() || bpm->getValue("value").type == ReflectorBase::Value::textType)
                transport.bpm.reflect(*bpm);
        }

        reflectParameter(reflector, "Swing", transport.swing);
        reflectParameter(reflector, "SwingRef", transport.swingRef);
    }

    static void reflectParameter(Reflector& reflector, const char* name, ParamHolderBase& holder)
    {
        // Tested before the child is requested, so a holder that this mode leaves out does not
        // touch the tree.
        if (! isStored(holder, reflector.mode))
            return;
        if (auto* child = reflector.getChild(name))
            ParamList::reflectParameter(*child, "Value", *holder.get());
    }
};

// "Assignments" → the eight mapping notes in pad order. Extra stored elements are ignored, pads
// without one keep their note.
struct MidiMapRecord
{
    MIDIMap& map;

    void reflect(Reflector& reflector) { reflector.addChild("Assignments", ChildContainerSerializer(map.assignments, "Assignment")); }
};

void switchOn(juce::AudioProcessorParameter& parameter)
{
    // The normalised value of a bool is 0 or 1, so one half separates the two. A parameter that is
    // already on returns here and its listeners are not called.
    if (parameter.getValue() >= 0.5f)
        return;
    parameter.setValue(1.0f);
    parameter.sendValueChangedMessageToListeners(1.0f);
}
} // namespace

// Members are built in the order of their declaration, not of this list. requestedSlot must come
// before midiMap, and midiMap before livePatterns, because each hands its address or contents on.
// The swing listeners are declared last, so they are also destroyed first and cannot call
// swingChanged on members that are already gone.
State::State()
    : snapConnector(std::make_shared<SnapParam>(uiState.snap)),
      midiMap(&requestedSlot),
      livePatterns(midiMap.assignments, requestedSlot),
      swingListener(Parameters::Connector(livePatterns.live.transport.swing), [this] { swingChanged(); }),
      swingRefListener(Parameters::Connector(livePatterns.live.transport.swingRef), [this] { swingChanged(); })
{
    // The first built-in MIDI file, when the program carries any; the choice is only the means.
    if (! Binaries::getNamespace(Binaries::Namespaces::midiFiles).empty())
        Sequencer::MidiPlayer::ChoiceParam(midiPlayer).setInt(0);

    synthPreset.params.addToProcessor(nullptr);
    switchOn(*synthPreset.params.synth.oscillators[0].enable.parameter);
    switchOn(*synthPreset.params.synth.oscillators[1].enable.parameter);

    livePatterns.rebuildSlots();

    screen = std::make_unique<ScreenState>();

    // Comes last because the table in it takes the addresses of parameters in params, the
    // transport and the sound, which all have to exist by now.
    addHostParameters();
}

State::~State() = default;

void State::addHostParameters()
{
    auto& transport = livePatterns.live.transport;
    auto& sound = synthPreset.params;
    auto& synth = sound.synth;
    auto& osc1 = synth.oscillators[0];
    auto& osc2 = synth.oscillators[1];

    // The host's parameter order: stored automation and host sessions refer to these ids.
    const std::pair<const char*, ParamHolderBase*> hostParameters[] = {
        { "Transpose", &params.transpose },
        { "Octave", &params.octave },
        { "Key", &params.key },
        { "Quantize", &params.quantize },
        { "Retrigger", &params.retrigger },
        { "Swing", &transport.swing },
        { "Swing-Ref", &transport.swingRef },
        { "Enable-Synth", &sound.synthEnable },
        { "Synth-Volume", &sound.master },
        { "Unison-Voices", &sound.unison },
        { "Unison-Amount", &sound.unisonAmount },
        { "OSC-1-Enable", &osc1.enable },
        { "OSC-1-Octave", &osc1.octave },
        { "OSC-1-Volume", &osc1.volume },
        { "OSC-2-Enable", &osc2.enable },
        { "OSC-2-Octave", &osc2.octave },
        { "OSC-2-Volume", &osc2.volume },
        { "Sub-Octave", &synth.sub.subOctave },
        { "Sub-Volume", &synth.sub.subVolume },
        { "ADSR-Attack", &synth.adsr.attack },
        { "ADSR-Decay", &synth.adsr.decay },
        { "ADSR-Sustain", &synth.adsr.sustain },
        { "ADSR-Release", &synth.adsr.release },
        { "Filter-Enable", &synth.filter.enable },
        { "Filter-Cutoff", &synth.filter.cutoff },
        { "Filter-Reso", &synth.filter.resonance },
        { "Filter-Key-Tracking", &synth.filter.keyTracking },
        { "Delay-Analog", &synth.delay.analog },
        { "Delay-Time-Free", &synth.delay.time },
        { "Delay-Time-Sync", &synth.delay.timeSync },
        { "Delay-Mode", &synth.delay.mode },
        { "Delay-Feedback", &synth.delay.feedback },
        { "Delay-Mix", &synth.delay.mix },
        { "Arp-Active", &params.arpActive },
        { "Tempo-Sync", &params.tempoSync },
        { "BPM", &params.bpm },
        { "Tune", &params.tune },
    };

    // The id given here is the host's name for the target, which keeps its own: "Synth-Volume"
    // forwards to the parameter "Master". Renaming or moving a row therefore affects stored
    // sessions even if the target is unchanged.
    for (const auto& [id, target] : hostParameters)
        params.addForwarding(*target, id);
}

Version State::getMinimumVersion() const
{
    return Version::fromString("0.5.3");
}

juce::File State::getDefaultPresetFile() const
{
    return getSharedFolder().getChildFile("WELCOME.json");
}

std::vector<Presets::Base*> State::getInnerPresets()
{
    // The pointer is to a member, so this object keeps ownership and the caller must not delete
    // it.
    return { &synthPreset };
}

void State::loadDefault()
{
    Plugin::StateBase::loadDefault();
    synthPreset.loadDefault();
}

bool State::isPluginInstance() const
{
    // The cast gives null both when no processor is set and when the processor is of another kind,
    // and either case answers false.
    const auto* owner = dynamic_cast<const ProcessorBase*>(processor);
    return owner != nullptr && owner->isPluginInstance();
}

void State::keepSynthOffInPlugin()
{
    if (! isPluginInstance())
        return;
    // JUCE hides the normalised face of its bool; the host-parameter face has it.
    juce::AudioProcessorParameter& enable = *synthPreset.params.synthEnable.parameter;
    // Already off means no write and no notification, so repeated calls from swingChanged stay
    // silent.
    if (enable.getValue() < 0.5f)
        return;
    enable.setValue(0.0f);
    enable.sendValueChangedMessageToListeners(0.0f);
}

void State::updateBlockCopies()
{
    // No processor, no block; and the edition that holds the state decides what its block does.
    if (processor == nullptr)
        return;

    // Choice "1/8" has index 3 and stores 0.5 beats.
    livePatterns.live.slots.live->quantize.store(Params::quantizeBeatsOf(params.quantize.parameter->getIndex()));
    // The two editions exclude each other: unison is handed on outside the plug-in, the tempo only
    // inside it. With tempo sync on, the plug-in leaves the transport's tempo as it is.
    if (! isPluginInstance())
        synthPreset.params.handUnisonToOscillators();
    else if (! params.tempoSync.parameter->get())
        if (const auto bpm = params.bpm.parameter->get(); bpm >= 1.0f)
            livePatterns.live.transport.bpm.value.store(bpm);
}

void State::swingChanged()
{
    keepSynthOffInPlugin();
    livePatterns.rebuildSlots();
}

void State::reflectContent(ReflectorBase& base)
{
    // A reflector of another kind gives null here, and then nothing is read or written.
    auto* reflector = Reflector::asReflector(&base);
    if (reflector == nullptr)
        return;

    // The copies have to be refreshed before the first child is visited, or the saved tree would
    // hold values from before the latest parameter change.
    const auto loading = reflector->isLoading();
    if (! loading && reflector->mode == ReflectorBase::instanceMode)
        updateBlockCopies();

    if (auto* patterns = Reflector::asReflector(reflector->getChild("Patterns")))
        reflectPatterns(*patterns);

    // A preset never touches the player, the sound, the octave range, the editor's settings or the
    // mapping notes.
    if (reflector->mode == ReflectorBase::instanceMode)
    {
        reflector->addChild("MidiPlayer", midiPlayer);
        reflector->addChild("Synth", synthPreset);
        reflector->addChild("Octave", octaveRange);
        reflector->addChild("UI", uiState);
        // A state from before the mapping notes were saved plays with the default notes.
        if (! reflector->addChild("MIDI", MidiMapRecord { midiMap }) && loading)
            midiMap.resetToDefaults();
    }

    // Done after all children, since the compiled slots depend on the patterns, the swing and the
    // mapping notes together. It also runs for a preset and for a tree without "Patterns".
    if (loading)
        livePatterns.rebuildSlots();
}

// Works through the pattern list first, then the transport and slots, and the active slot last, so
// that the stored index is applied to patterns that are already loaded.
void State::reflectPatterns(Reflector& reflector)
{
    const auto loading = reflector.isLoading();
    const auto instance = reflector.mode == ReflectorBase::instanceMode;
    auto& live = livePatterns.live;

    livePatterns.reflectPatternList(reflector);

    if (auto* sequencer = Reflector::asReflector(reflector.getChild("Sequencer")))
    {
        sequencer->addChild("Transport", TransportRecord { live.transport });
        // Of loaded slots only the switching record lasts: the rebuild at the end of the load
        // replaces the slots themselves.
        if (instance)
            sequencer->addChild("Slots", live.slots);
        if (loading)
            live.broadcaster.call();
    }

    if (instance)
    {
        if (! loading)
        {
            // The atomic is copied to a plain local because addValue takes a variable it can read
            // from or write to.
            auto current = live.slots.live->current.load();
            Reflector::addValue(reflector, "active", current);
        }
        else if (! reflector.getValue("active").isNone())
        {
            // The local starts as the current slot, then takes the stored index and is passed to
            // loadCurrentSlot. A tree without "active" skips this branch and the current slot
            // stays selected.
            auto stored = live.slots.live->current.load();
            Reflector::addValue(reflector, "active", stored);
            livePatterns.loadCurrentSlot(stored);
        }
    }

    // The slots are not rebuilt yet at this point; reflectContent does that after this method
    // returns.
    if (loading)
        livePatterns.broadcaster.call();
}
} // namespace Kesh::Audio::Plugins::VelorinArp
