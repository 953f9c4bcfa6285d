#pragma once

#include "engine/playback/BlockView.h"
#include "engine/playback/NoteIndex.h"
#include "engine/playback/NotePlayer.h"
#include "engine/playback/PatternData.h"
#include "engine/product/patterns/PlaybackSlots.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace Kesh::Sequencer
{
// Plays the current pattern slot of a snapshot and switches slots: a request is taken at once while
// the transport is stopped, and otherwise at the next boundary of the switch quantisation, where
// the new slot starts from its beginning. The boundaries are the markers of a meta slot that loops
// once per quantisation interval, counted from song position 0.
//
// Construction and prepare on the message thread; everything else on the audio thread, where
// nothing locks (apart from the brief spin on the switching record's message queue) or allocates.
class PatternController
{
public:
    PatternController();
    virtual ~PatternController();

    PatternController (const PatternController&) = delete;
    PatternController& operator= (const PatternController&) = delete;

    // Message thread, while no block is processed.
    void prepare (int maxBlockSize, double sampleRate);

    // Hooks for control messages inside a stretch; this class accepts none.
    virtual bool isControlMessage (const juce::MidiMessageMetadata& message) const;
    virtual void handleControlMessage (const juce::MidiMessageMetadata& message, const Audio::BlockView& view, PlaybackSlots& entry);

    // A pending switch is dropped (after a jump of the song position).
    void cancelPendingSwitch (LiveSlots& live) noexcept;

    // Takes a slot request: with the transport stopped the slot becomes current at once (modulo
    // the number of slots); while it plays the request waits for the next boundary.
    void request (int slot, bool transportPlays, PlaybackSlots& entry) noexcept;

    // Renders the stretch: the snapshot's current slot (switching at a boundary when one is
    // pending) into getRendered(), positions relative to the stretch. `stretchEvents` holds the
    // stretch's own non-note events; messages queued on the switching record are added to it.
    // `indexes`, when given, holds one index per slot of the entry, built from its notes.
    void render (const Audio::BlockView& stretch, PlaybackSlots& entry, juce::MidiBuffer& stretchEvents,
                 const std::vector<NoteIndex>* indexes = nullptr);

    // Audio thread: what render does for a stretch that brings no events and no jump, plays the
    // switching record's quantisation `quantize`, has no switch pending and in which the current
    // slot starts, ends and fires nothing (NotePlayer::renderIfSteady): nothing comes out. False,
    // changing nothing, when the stretch needs render.
    bool renderIfQuiet (const Audio::BlockView& stretch, PlaybackSlots& entry, double quantize,
                        const std::vector<NoteIndex>* indexes = nullptr);

    // The notes render left, in pitch rows; valid until the next render.
    const juce::MidiBuffer& getRendered() const noexcept { return controlInput; }

    // Plays the current slot over the view into the slot output, switching at the meta slot's
    // markers.
    void playSlot (const Audio::BlockView& view, PlaybackSlots& entry, const std::vector<NoteIndex>* indexes = nullptr);
    // Plays the current slot over samples [from, to) of the view; returns to - from.
    int renderSlot (const Audio::BlockView& view, PlaybackSlots& entry, int from, int to,
                    const std::vector<NoteIndex>* indexes = nullptr);

    const PatternData& getPatternData() const noexcept { return *patternData; }
    NotePlayer& getSlotPlayer() noexcept { return slotPlayer; }
    NotePlayer& getMetaPlayer() noexcept { return metaPlayer; }

private:
    // The meta slot loops once per quantisation (a quantisation that cannot be looped over would
    // never reach a boundary: 1 beat then).
    void setQuantize (double beats) noexcept;
    // The index of the slot's notes, when there is one.
    static const NoteIndex* indexOf (const std::vector<NoteIndex>* indexes, int slot) noexcept
    {
        return indexes != nullptr && (size_t) slot < indexes->size() ? &(*indexes)[(size_t) slot] : nullptr;
    }

    // Empties the switching record's message queue (under its spin flag) into `destination` at
    // sample 0, or discards it. Entries are left as they are for the writer to overwrite.
    void drainQueue (LiveSlots& live, juce::MidiBuffer* destination);

    // The meta slot's notes: one marker at slot time 0, whose object is the pending switch.
    NoteEvents metaNotes;
    std::shared_ptr<PatternData> patternData;
    juce::MidiBuffer controlInput;
    juce::MidiBuffer slotOutput;
    NotePlayer metaPlayer;
    NotePlayer slotPlayer;
    juce::MidiBuffer pieceOutput;
    // Played while the snapshot has no slot, so that what sounds still ends.
    const NoteEvents silence {};
    double quantize = 4.0;
};
} // namespace Kesh::Sequencer

namespace Kesh::Audio::Plugins::VelorinArp
{
// The product's pattern controller: takes no control messages.
class MidiMetaSlot : public Sequencer::PatternController
{
public:
    ~MidiMetaSlot() override;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
