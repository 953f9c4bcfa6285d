#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Kesh::Audio::Plugins::VelorinArp
{
// The host's play head as the block process sees it: the host's position when it gives one, else
// the last position it gave, advanced by the samples processed since.
//
// Some wrappers (LV2 in JUCE 7.0.5) report a position only in blocks whose input carries a time
// event; in the blocks between, the play head answers nothing. Without this the engine would drop
// to its own clock and back again every few blocks, each change a jump that restarts the patterns.
//
// Audio thread only: no lock, no allocation.
class HostPositionCache : public juce::AudioPlayHead
{
public:
    // Once per block, before anything asks for the position. `host` is the processor's play head
    // (null when the host gives none: then there is no position either, and nothing is kept).
    void update (const juce::AudioPlayHead* host, int numSamples, double sampleRate) noexcept;

    // The position at the first sample of the current block; none without a play head or before
    // the host ever gave one.
    juce::Optional<PositionInfo> getPosition() const override { return current; }
    // The same, without a copy.
    const juce::Optional<PositionInfo>& getCurrent() const noexcept { return current; }

    bool hasPlayHead() const noexcept { return playHeadPresent; }
    // Whether the host itself gave this block's position (false for an advanced one).
    bool isFromHost() const noexcept { return fromHost; }

    // Moves a position on by numSamples at its tempo while it plays, wrapping into the host's loop
    // as the transport does; a position without a usable tempo loses its position in beats. A
    // stopped position stays.
    static void advance (PositionInfo& position, int numSamples, double sampleRate) noexcept;

private:
    juce::Optional<PositionInfo> current;
    int lastBlockLength = 0;
    bool playHeadPresent = false;
    bool fromHost = false;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
