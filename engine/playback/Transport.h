#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace Kesh::Audio
{
// The clock of one renderer: the last known host position, advanced block by block, and the song
// position in beats of every sample of the last block. The processor keeps one for the song
// position; every note player keeps one whose positions are slot times.
struct Transport
{
    Transport();

    // Message thread, while no block is processed. Reserves the per-sample table so that update
    // does not allocate for blocks up to maxBlockSize samples.
    void prepare (int maxBlockSize, double rate);

    // Audio thread, once per block. With a play head its position replaces `info` (when it gives
    // one); without, the record runs on from where the last block ended. Allocates only when n
    // exceeds the size given to prepare; never locks.
    void update (const juce::AudioPlayHead* playHead, int n);

    // The same, with the position a play head gave (or none): for a caller that holds it already.
    void updateFrom (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int n);

    // The tempo the record runs at: the reported one, else 100 BPM.
    double getTempo() const noexcept;
    bool isPlaying() const noexcept { return info.getIsPlaying(); }

    bool jumped = false;            // the position did not continue from the previous block
    double nextPosition = 0.0;      // beats, at the first sample of the next block
    double sampleRate = 0.0;
    double beatsPerSample = 0.0;
    int64_t expectedSample = 0;     // where the next block is expected to start
    bool forceJump = false;         // set by an owner that moved the position itself
    std::vector<double> positions;  // beats, one per sample of the last block
    // Whether every entry of `positions` is finite and none is below the one before (no loop wrap,
    // no negative tempo): renderers may then search the table instead of walking it. Set by update.
    bool ascending = true;
    juce::AudioPlayHead::PositionInfo info;
    int64_t blockStart = 0;         // sample position of the first sample of the last block

    static constexpr double defaultTempo = 100.0;
    // Hosts drift by a few samples between blocks; only a larger difference is a jump.
    static constexpr int64_t jumpTolerance = 30;

private:
    // Fills the table for n samples from `info` and moves `info` on to the next block.
    void advance (int n);
    // Whether the host's loop can wrap a block starting at this position.
    bool loopApplies (double blockStartPosition) const noexcept;
    double wrapIntoLoop (double x, double blockStartPosition) const noexcept;
};
} // namespace Kesh::Audio
