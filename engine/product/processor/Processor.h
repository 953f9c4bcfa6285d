#pragma once

#include "engine/midi/NoteModifierProcessor.h"
#include "engine/midi/NoteOnTracker.h"
#include "engine/midi/SustainPedal.h"
#include "engine/midiplayer/MidiPlayerProcessor.h"
#include "engine/playback/BlockView.h"
#include "engine/playback/InternalPlayHead.h"
#include "engine/playback/Transport.h"
#include "engine/product/processor/ChordNoteMapper.h"
#include "engine/product/processor/HeldChord.h"
#include "engine/product/processor/HostPositionCache.h"
#include "engine/product/processor/OutputSelector.h"
#include "engine/product/processor/PatternController.h"
#include "engine/product/processor/SynthFeed.h"
#include "engine/product/state/State.h"
#include "framework/events/Broadcaster.h"
#include "framework/rings/FiveSlotRing.h"
#include "plugin/processor/Base.h"

#include <array>
#include <vector>

namespace Kesh::Audio::Plugins::VelorinArp
{
// The product's audio processor, the class both deliverables instantiate (inside the shell's
// editor-owning wrapper). Each block it turns the held notes into arpeggiated MIDI through the
// current pattern, switching patterns on the mapping notes, in time with the host's clock or its
// own; in the standalone program it then plays that MIDI through the built-in synthesiser.
//
// Construction, destruction, prepareToPlay and the snapshot writer run on the message thread.
// process runs on the audio thread: it reads the State only through atomics, parameter values
// and five-slot rings, and neither locks (apart from the brief spins on the pending-MIDI and
// switching queues) nor allocates.
class Processor : public Plugin::Processor<State>
{
public:
    // The compiled patterns with an index of each slot's notes, built on the message thread
    // together, so that the audio thread never looks at notes far from the block it renders.
    struct PatternSnapshot
    {
        Sequencer::PlaybackSlots playback;
        std::vector<Sequencer::NoteIndex> indexes; // one per slot
    };

    // Handed from the message thread (writer) to the audio thread (reader).
    using PatternRing = Rings::FiveSlotRing<PatternSnapshot>;

    Processor();
    ~Processor() override;

    // Message thread, while no block is processed. The plug-in edition prepares only the clocks;
    // the standalone program also its synthesiser and delay.
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    bool producesMidi() const override;
    // Any layout for the plug-in (a MIDI effect); the standalone program needs one stereo output
    // and no input, or a stereo one.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Audio thread, once per block after the shell's bypass latch: `midi` is the input on entry
    // and the output on return; `audio` is cleared and, in the standalone program, receives the
    // synthesiser. Events outside the block are moved to its first or last sample.
    void process (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) KESH_NONBLOCKING override;

    //==============================================================================================
    // Observation, for the editor's tests and the benchmarks. Audio-side records: read them only
    // while no block is processed.
    const Sequencer::PlaybackSlots* getCurrentEntry() const noexcept { return currentEntry; }
    const PatternRing& getPatternRing() const noexcept { return slotRing; }
    const Transport& getTransport() const noexcept { return transportRecord; }
    const HeldChord& getHeldChord() const noexcept { return chord; }
    Sequencer::PatternController& getController() noexcept { return controller; }
    Sequencer::MidiPlayer::Processor& getMidiPlayer() noexcept { return midiPlayer; }
    SynthFeed& getSynthFeed() noexcept { return synthFeed; }
    bool isPluginEdition() const noexcept { return pluginEdition; }

private:
    // Message thread: copies the live slots into the ring's next entry and tells the host that the
    // state changed.
    void writeSlots();

    void updateClock (int numSamples);
    // The standalone program's synthesiser plays the block's MIDI output.
    void feedSynth (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi);

    // Settings a segment reads: the transposition in semitones (the "Key" choice while the MIDI-file
    // player supplies the chord), the octave range as MIDI notes, and whether the arpeggio (not
    // the processed input) goes out.
    int transposeAmount (bool playerActive) const noexcept;
    struct NoteRange
    {
        int low, high;
    };
    NoteRange noteRange() const noexcept;
    bool isArpeggioOn() const noexcept;
    // False when nothing came in (then there is nothing to learn from either).
    bool takeInput (const juce::MidiBuffer& midi, int numSamples);
    void handleLearn();
    // The pad a note-on selects (from padNotes), or -1.
    int padOf (const juce::MidiMessageMetadata& event) const noexcept;

    // Renders samples [start, start + length) of the block from the events in segmentInput
    // (positions relative to start) and adds the result to `output` at start.
    void renderSegment (juce::MidiBuffer& output, int start, int length, const BlockView& block);
    // What renderSegment does for the whole block when no event came in and the pattern has
    // nothing to start, end or switch in it (most blocks): nothing comes out, and only the
    // clocks, the play heads and the settings read move on. False, changing nothing, when the
    // block needs renderSegment.
    bool renderQuietBlock (const BlockView& block);
    // Renders samples [start, start + length) of the segment's pattern, with the stretch's
    // non-note events from stretchBuffer, and adds them to `output` at start.
    void renderPattern (juce::MidiBuffer& output, int start, int length, const BlockView& segment);

    Params* params;
    Sequencer::LiveState* live;
    PatternRing slotRing;
    Sequencer::PlaybackSlots* currentEntry = nullptr;
    const std::vector<Sequencer::NoteIndex>* currentIndexes = nullptr;
    Events::Listener seqListener;

    Transport transportRecord;
    InternalPlayHead internalPlayHead { transportRecord };
    HostPositionCache hostPosition;

    juce::MidiBuffer channelScratch;
    juce::MidiBuffer inputCopy;
    juce::MidiBuffer arpInput;
    juce::MidiBuffer passThrough;
    juce::MidiBuffer blockOutput;
    juce::MidiBuffer segmentInput;
    juce::MidiBuffer padCarry; // the events at a mapping note's sample, for the segment after it

    MIDIMap* midiMap;
    std::array<int, MIDIMap::numPads> padNotes {}; // the pads' notes, read once per block
    Sequencer::MidiPlayer::Processor midiPlayer;
    Midi::NoteOnTracker playerTracker;
    Midi::NoteOnTracker liveTracker { true }; // the keyboard is the chord source until the player plays
    Midi::SustainPedal::SimpleProcessor sustain;
    Midi::Mapper::TransposeProcessor transposer;
    Midi::Mapper::NoteLimitProcessor noteLimiter;

    HeldChord chord;
    ChordNoteMapper rowMapper;
    juce::MidiBuffer segmentResult;
    OutputSelector outputSelector;
    juce::MidiBuffer arpOutput;
    juce::MidiBuffer stretchBuffer;
    MidiMetaSlot controller;

    const bool pluginEdition;
    SynthFeed synthFeed;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
