#pragma once

#include "engine/playback/BlockView.h"
#include "engine/playback/NoteIndex.h"
#include "engine/sequencer/NoteEvents.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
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
    // fills getSwitchPoints(), sorted by sample. An index built from the slot's notes (optional)
    // lets the player look only at the notes near the view instead of all of them.
    void render (const Audio::BlockView& view, const PlaybackSlot& slot, const NoteIndex* index = nullptr);

    // The same, for the parts of a slot the player reads.
    void render (const Audio::BlockView& view, const NoteEvents& notes, bool playing, bool looping, double loopLength,
                 const NoteIndex* index = nullptr);

    // Audio thread: what render does, for a view of the indexed slot in which nothing can start,
    // end or fire: the notes sounding at the end of the last render go on through it, none
    // starts, and time goes on from there. False, changing nothing, when that cannot be told
    // without rendering the view.
    bool renderIfSteady (const Audio::BlockView& view, const PlaybackSlot& slot, const NoteIndex* index);

    // Audio thread: the next render puts the slot's time 0 at this song position.
    void restartAt (double songPosition) noexcept;

    const juce::MidiBuffer& getOutput() const noexcept { return output; }
    const std::vector<SwitchPoint>& getSwitchPoints() const noexcept { return switchPoints; }

    // Seeds the probability and velocity draws (tests; the player seeds itself randomly).
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    // Tests: whether steady views may skip the note renderer (the default; see renderIfSteady),
    // so that both ways can be compared. Not while blocks are processed.
    static void allowSteadyViews (bool allowed) noexcept;
    // Inline: every quiet block asks, twice.
    static bool areSteadyViewsAllowed() noexcept { return steadyViewsAllowed.load (std::memory_order_relaxed); }

private:
    static inline std::atomic<bool> steadyViewsAllowed { true };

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

    // The slot times of one piece of the view: sample i plays at slot time
    // (x - shift) - base, x being the song position of sample `first` + i of the song's block (or
    // entry i of `table`), and `base` the whole loop lengths before the piece (or 0).
    struct Piece
    {
        const Audio::Transport* song = nullptr;
        const double* table = nullptr;
        int first = 0;
        double shift = 0.0;
        double base = 0.0;
        int offset = 0; // first sample within the view
        int count = 0;
        bool ascending = false; // the times never fall: sampleOf may search
        bool playing = false;

        double time (int i) const noexcept
        {
            const auto d = (table != nullptr ? table[i] : song->positionAt (first + i)) - shift;
            if (base == 0.0)
                return d;
            // fmod keeps the sign of d on a zero result; the subtraction would give +0.
            const auto t = d - base;
            return t == 0.0 ? std::copysign (0.0, d) : t;
        }
    };

    // The whole loops in a slot time d, as fmod (d, loop length) counts them: their total `base`
    // and the range of d with the same count (lower and upper bounds, each open or closed).
    struct LoopCount
    {
        double length = 0.0;
        double base = 0.0;
        double lower = 0.0, upper = 0.0;
        bool lowerClosed = false, upperClosed = false;

        bool contains (double d) const noexcept
        {
            return (lowerClosed ? d >= lower : d > lower) && (upperClosed ? d <= upper : d < upper);
        }
        bool below (double d) const noexcept { return upperClosed ? d <= upper : d < upper; }
    };

    // The count for d, exact; false when the loop length's multiples there are not exact. The last
    // count found is reused while the times stay in its range.
    bool countLoops (double d, double loopLength, LoopCount& result) noexcept;

    // Cuts a looping view into its pieces without working out every sample's slot time and renders
    // them; returns how many there were, or 0 (nothing rendered) when the times are not plain
    // enough for that.
    int renderLoopingPieces (const NoteEvents& events, const NoteIndex* index, const Audio::BlockView& view,
                             double loopLength, bool transportPlays);
    // Renders a view in which nothing can start, end or fire (see `steady`) with what it still
    // changes; false, changing nothing, when that cannot be told without the full render.
    bool renderSteadyView (const Audio::BlockView& view, const NoteEvents& notes, bool playing, bool looping,
                           double loopLength, const NoteIndex* index);
    void updatePlayHeads (const NoteEvents& events, double t0, double end, bool transportPlays);
    // The same, while the spans that play are those of the last update: they only move on.
    void movePlayHeads (double end) noexcept;
    void renderPiece (const NoteEvents& events, const NoteIndex* index, const Piece& piece);
    void playBlock (const NoteEvents& events, const NoteIndex* index, const Piece& piece);
    void startNote (const TimedEvent<NoteEvent>& note, int index, int sample);
    static int sampleOf (const Piece& piece, double time) noexcept;
    void sortSwitchPoints() noexcept;

    static int channelIndex (int channel) noexcept { return channel < 1 ? 0 : (channel > 16 ? 15 : channel - 1); }
    NoteStateEntry& stateOf (int channel, int note) noexcept { return noteStates[(size_t) channelIndex (channel)][(size_t) note]; }

    // The note table and the set of its entries that are not off, kept together so that the
    // sweeps visit only what sounds, in the table's order.
    void setState (int c, int k, int newState) noexcept
    {
        noteStates[(size_t) c][(size_t) k].state = newState;
        const auto bit = c * 128 + k;
        auto& word = soundingBits[(size_t) (bit >> 6)];
        const auto mask = std::uint64_t { 1 } << (bit & 63);
        word = newState != off ? (word | mask) : (word & ~mask);
        const auto wordMask = std::uint32_t { 1 } << (bit >> 6);
        soundingWords = word != 0 ? (soundingWords | wordMask) : (soundingWords & ~wordMask);
    }
    template <typename Visit>
    void forEachSounding (Visit&& visit);

    int state = restartPending;
    double restartTime = 0.0;
    double slotStart = 0.0;
    const NoteEvents empty {};
    juce::MidiBuffer output;
    std::vector<SwitchPoint> switchPoints;
    std::vector<double> times; // per-sample slot times, where a view needs them worked out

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
    static constexpr int numStates = 16 * 128;
    std::array<std::uint64_t, numStates / 64> soundingBits {};
    std::uint32_t soundingWords = 0; // bit w: soundingBits[w] is not 0
    LoopCount lastLoops;
    juce::Random random;

    // Set when the last render was one rising piece of an indexed list that started, ended and
    // fired nothing and in which every sounding note goes on past its end. The next views of the
    // same list then change nothing but the play heads, as long as time goes on without a wrap,
    // a jump or a restart and stays short of the next time a note of the list starts or ends:
    // most views of a pattern fall between its notes.
    struct Steady
    {
        bool valid = false;
        const NoteEvents* events = nullptr;
        std::uint64_t serial = 0;
        double slotStart = 0.0;
        double loopLength = 0.0;
        bool looping = false;
        LoopCount loops;       // the whole loops before the steady piece
        double nextTime = 0.0; // the first start or end from a little before its latest time
        // The first play-head span bound from a little before its first time, when none lay in
        // the piece (the spans playing stay the ones in previousPlayHeads until then), else -inf.
        double nextSpanBound = 0.0;
    };
    Steady steady;
    bool pieceWasSteady = false; // set by playBlock
    double pieceLast = 0.0;      // the latest slot time of the piece playBlock played last
};
} // namespace Kesh::Sequencer
