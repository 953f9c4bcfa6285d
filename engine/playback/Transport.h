#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Kesh::Audio
{
// The clock of one renderer: the last known host position, advanced block by block, and the song
// position in beats of every sample of the last block. The processor keeps one for the song
// position.
//
// No table of the positions is kept: they follow from the block's first position, the step per
// sample and the host's loop, and positionAt works out each one as it is asked for, with the same
// arithmetic for every block size. Renderers ask for a few samples of most blocks.
struct Transport
{
    Transport();

    // Message thread, while no block is processed.
    void prepare (int maxBlockSize, double rate);

    // The song position of sample i (0 <= i < getNumSamples()) of the last block: i steps of
    // the block's step (beatsPerSample, less in a block that takes up a host's rounding) from its
    // first sample's position, wrapped into the host's loop where it applies. The thread that owns
    // the record; no allocation.
    double positionAt (int i) const noexcept
    {
        if (! moving)
            return firstPosition;
        const auto x = (double) i * blockStep + firstPosition;
        return looped ? wrapPosition (x) : x;
    }

    // The samples of the last block.
    int getNumSamples() const noexcept { return numSamples; }

    // Audio thread, once per block. With a play head its position replaces `info` (when it gives
    // one); without, the record runs on from where the last block ended. Never allocates or locks.
    void update (const juce::AudioPlayHead* playHead, int n);

    // The same, with the position a play head gave (or none): for a caller that holds it already.
    // The record runs at the position's tempo, or at fallbackTempo when usableTempo refuses it.
    //
    // Hosts leave fields out or repeat them (LV2 hosts give no beats), so the record fills in:
    // - no beats: the samples at the tempo, counted on from where the record was at the last
    //   change of tempo, and after a jump from sample 0 (the song at this tempo from its start);
    // - no sample position: the expected one, jumps being read from the beats;
    // - a field repeated while playing tells nothing: repeated beats are left out, and a position
    //   with nothing new at all holds the record for the block (no time passes), so that a host
    //   stalling for a few blocks neither replays nor skips what lies there.
    void updateFrom (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int n, double fallbackTempo);

    // A host tempo the engine can run at: finite and at least minTempo, held at maxTempo above
    // it; none otherwise.
    static juce::Optional<double> usableTempo (juce::Optional<double> bpm) noexcept
    {
        if (! bpm || ! std::isfinite (*bpm) || *bpm < minTempo)
            return {};
        return std::min (*bpm, maxTempo);
    }

    // The tempo the record runs at: the reported one, else 100 BPM.
    double getTempo() const noexcept { return info.getBpm().orFallback (defaultTempo); }
    bool isPlaying() const noexcept { return info.getIsPlaying(); }

    // The step per sample at a tempo and the record's rate. The tempo seldom changes, and the
    // division costs more than the rest of a block's step: the last one is kept (the same value
    // the division gives).
    double stepAt (double tempo) noexcept;

    bool jumped = false;            // the position did not continue from the previous block
    double nextPosition = 0.0;      // beats, at the first sample of the next block
    double sampleRate = 0.0;
    double beatsPerSample = 0.0;
    int64_t expectedSample = 0;     // where the next block is expected to start
    bool forceJump = false;         // set by an owner that moved the position itself
    // Whether every position of the last block is finite and none is below the one before (no loop
    // wrap, no negative tempo): renderers may then search the positions instead of walking them.
    // Set by update.
    bool ascending = true;
    juce::AudioPlayHead::PositionInfo info;
    int64_t blockStart = 0;         // sample position of the first sample of the last block

    static constexpr double defaultTempo = 100.0;
    // The range of the engine's own tempo.
    static constexpr double minTempo = 1.0, maxTempo = 999.0;
    // Hosts drift by a few samples between blocks; only a larger difference is a jump.
    static constexpr int64_t jumpTolerance = 30;
    // Hosts give their beats rounded (some to 1/1920 beat): a block is taken to start within this
    // many beats of what the host says.
    static constexpr double beatRounding = 1.0 / 960.0;
    // Beats this close to the middle of what a run allows are the host's exact position.
    static constexpr double exactBeats = 1.0e-9;

private:
    // How this block's position is read: which of its fields say where the host is.
    enum class Reading
    {
        ownClock,   // the record's own position, moved on by the owner or by the last block
        bySample,   // the sample position tells where the block starts
        byPosition, // only the position in beats does
        held        // the host repeated itself while playing: nothing moves
    };

    // The last position a host gave, as given.
    struct Given
    {
        juce::Optional<int64_t> sample;
        juce::Optional<double> ppq;
        bool playing = false;
    };
    Given lastGiven;
    bool sampleMadeUp = false; // the last block's sample position was the record's, not the host's

    // Where a position without beats is counted from: a sample, its position and the tempo since.
    struct Anchor
    {
        int64_t sample;
        double position, tempo;
    };
    Anchor anchor { 0, 0.0, 0.0 };
    bool anchored = false; // the last block's position came from the anchor

    // Where a steady run of rounded host positions allows the next block to start, relative to
    // nextPosition.
    double boundLow = 0.0, boundHigh = 0.0;
    bool bounded = false;
    double unround (double given) noexcept;

    double firstPosition = 0.0; // the last block's first sample's position
    double blockStep = 0.0;     // the step per sample of the last block's positions
    bool moving = false;        // the record plays: the positions move by blockStep per sample
    bool looped = false;        // the host's loop applies to the last block
    double loopStart = 0.0, loopLength = 0.0;
    int numSamples = 0;
    struct Step
    {
        double tempo, rate, beatsPerSample;
    };
    Step lastStep { 0.0, 0.0, 0.0 };

    // wrapIntoLoop with the loop read once: below one loop length past the start the remainder
    // is the difference itself, and below two it is one length less (both exact), so only a
    // position more than one length past the end needs fmod.
    double wrapPosition (double x) const noexcept
    {
        if (x < loopStart)
            return x;
        const auto d = x - loopStart;
        return loopStart + (d < loopLength ? d : (d < 2.0 * loopLength ? d - loopLength : std::fmod (d, loopLength)));
    }

    // Works out the positions of n samples from `info` and moves `info` on to the next block.
    void advance (int n, Reading reading);
    // Whether the host's loop can wrap a block starting at this position.
    bool loopApplies (double blockStartPosition) const noexcept;
    double wrapIntoLoop (double x, double blockStartPosition) const noexcept;
};
} // namespace Kesh::Audio
