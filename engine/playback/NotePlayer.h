#pragma once

#include "engine/playback/BlockView.h"
#include "engine/playback/InternalPlayHead.h"
#include "engine/sequencer/NoteEvents.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace Kesh::Sequencer
{
struct PlaybackSlot;

// Plays one compiled slot against the engine's clock, one stretch of a block at a time: converts
// song positions to slot time, wraps looping slots, starts and stops notes at their samples, draws
// probability and velocity, fires the slot's markers (pattern switch boundaries) and moves the
// play heads the editor shows. Every note it starts gets exactly one note-off: at its end, when
// time goes backwards (loop wrap, jump), or one block after it stopped being played.
//
// Audio thread only, apart from construction and prepare. No allocation in normal use, no lock.
class NotePlayer
{
public:
    // Where a marker fired: the slot it asks for, the sample within the rendered view, and the
    // marker's slot time.
    struct SwitchPoint
    {
        int slot = 0;
        int sample = 0;
        double time = 0.0;
    };

    // Message thread.
    NotePlayer();

    // Message thread, while no block is processed: room for blocks of up to maxBlockSize samples.
    void prepare (int maxBlockSize, double sampleRate);

    // Audio thread: plays the slot over the view into getOutput() (positions within the view) and
    // fills getSwitchPoints(), sorted by sample.
    void render (const Audio::BlockView& view, const PlaybackSlot& slot);

    // The same, for the parts of a slot the player reads.
    void render (const Audio::BlockView& view, const NoteEvents& notes, bool playing, bool looping, double loopLength);

    // Audio thread: the next render puts the slot's time 0 at this song position.
    void restartAt (double songPosition) noexcept;

    const juce::MidiBuffer& getOutput() const noexcept { return output; }
    const std::vector<SwitchPoint>& getSwitchPoints() const noexcept { return switchPoints; }

    // Seeds the probability and velocity draws (tests; the player seeds itself randomly).
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

private:
    enum : int
    {
        sounding = 0,
        off = 1,
        soundingUnseen = 2, // sounding, not yet seen in this block
    };

    struct NoteStateEntry
    {
        int state = off;
        int channel = 0; // MIDI channel - 1
        int owner = -1;  // list index of the note that started the pitch
    };

    enum : int
    {
        running = 0,
        restartPending = 2
    };

    void renderPiece (const NoteEvents& events, const Audio::BlockView& piece);
    void playBlock (const NoteEvents& events, const Audio::BlockView& piece);
    void startNote (const TimedEvent<NoteEvent>& note, int index, int sample);
    static int sampleOf (const Audio::BlockView& piece, double time) noexcept;
    NoteStateEntry& stateOf (int channel, int note) noexcept;
    void sortSwitchPoints() noexcept;

    int state = restartPending;
    double restartTime = 0.0;
    double slotStart = 0.0;
    const NoteEvents empty {};
    juce::MidiBuffer output;
    std::vector<SwitchPoint> switchPoints;
    Audio::Transport localTransport; // per-sample slot times
    Audio::InternalPlayHead localPlayHead { localTransport };

    // A note start or end within a piece. A piece's starts and ends are applied in the order of
    // their samples (ties in list order), so the note table follows the same timeline as the MIDI
    // it emits: a short note that ends before a later one of the same pitch starts cannot leave
    // that one without its note-off, whatever the order of the list.
    struct Action
    {
        int sample;
        int sequence; // 2 x list index, + 1 for an end
        const TimedEvent<NoteEvent>* note;
    };

    // The note renderer
    double lastStart = 0.0;
    std::vector<Action> actions;
    std::vector<PlayHeadEntry> previousPlayHeads;
    juce::MidiBuffer rendered;
    std::array<std::array<NoteStateEntry, 128>, 16> noteStates {};
    juce::Random random;
};
} // namespace Kesh::Sequencer
