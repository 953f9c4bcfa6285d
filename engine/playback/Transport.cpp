#include "engine/playback/Transport.h"

#include <cmath>

namespace Kesh::Audio
{

Transport::Transport()
{
    info.setBpm (defaultTempo);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    info.setIsPlaying (true);
}

void Transport::prepare (int, double rate)
{
    sampleRate = rate;
    beatsPerSample = stepAt (getTempo());
}

double Transport::stepAt (double tempo) noexcept
{
    if (! (tempo == lastStep.tempo && sampleRate == lastStep.rate))
        lastStep = { tempo, sampleRate, sampleRate > 0.0 ? tempo / (sampleRate * 60.0) : 0.0 };
    return lastStep.beatsPerSample;
}

bool Transport::loopApplies (double blockStartPosition) const noexcept
{
    if (! info.getIsLooping())
        return false;

    const auto loop = info.getLoopPoints();
    // A block that starts inside the loop (or before it) wraps every position that runs past the
    // loop's end, so a block crossing the end continues at the loop's start. A block that starts
    // beyond the end plays on: the host is not looping there.
    return loop.hasValue() && loop->ppqEnd > loop->ppqStart && ! (blockStartPosition > loop->ppqEnd);
}

double Transport::wrapIntoLoop (double x, double blockStartPosition) const noexcept
{
    if (! loopApplies (blockStartPosition))
        return x;

    const auto loop = info.getLoopPoints();
    if (x < loop->ppqStart)
        return x;

    return loop->ppqStart + std::fmod (x - loop->ppqStart, loop->ppqEnd - loop->ppqStart);
}

void Transport::update (const juce::AudioPlayHead* playHead, int n)
{
    if (playHead != nullptr)
    {
        updateFrom (playHead->getPosition(), n);
    }
    else
    {
        info.setTimeInSamples (expectedSample);
        advance (n);
    }
}

void Transport::updateFrom (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int n)
{
    if (position)
    {
        info = *position;
        beatsPerSample = stepAt (getTempo());
    }
    advance (n);
}

void Transport::advance (int n)
{
    n = juce::jmax (0, n);

    const auto actual = info.getTimeInSamples().orFallback (0);
    blockStart = actual;

    if (forceJump)
        jumped = true;
    else if (info.getIsPlaying())
        jumped = actual >= expectedSample + jumpTolerance || actual < expectedSample - jumpTolerance;
    else
        jumped = actual != expectedSample;
    forceJump = false;

    numSamples = n;
    const auto p0 = info.getPpqPosition().orFallback (0.0);
    firstPosition = p0;
    moving = info.getIsPlaying();
    looped = moving && loopApplies (p0);

    if (moving)
    {
        const auto step = beatsPerSample;
        const auto lastUnwrapped = (double) (n - 1) * step + p0;

        if (looped)
        {
            const auto loop = *info.getLoopPoints();
            loopStart = loop.ppqStart;
            loopLength = loop.ppqEnd - loop.ppqStart;
        }

        if (! looped)
        {
            ascending = std::isfinite (p0) && step >= 0.0 && (n == 0 || std::isfinite (positionAt (n - 1)));
        }
        else if (n > 0 && std::isfinite (p0) && step >= 0.0 && std::isfinite (positionAt (n - 1))
                 && (lastUnwrapped < loopStart
                     || (std::isfinite (loopStart) && std::isfinite (loopLength) && lastUnwrapped - loopStart < loopLength)))
        {
            // Rising steps stay in order while no sample is wrapped more than the ones before it,
            // that is while the block ends before the loop does (its last position is its largest).
            ascending = true;
        }
        else
        {
            // A block that wraps: every sample is looked at.
            ascending = true;
            for (int i = 0; i < n && ascending; ++i)
            {
                const auto x = positionAt (i);
                ascending = std::isfinite (x) && (i == 0 || x >= positionAt (i - 1));
            }
        }

        expectedSample = actual + n;
        info.setTimeInSamples (expectedSample);

        // wrapIntoLoop, with the loop this block already read.
        const auto x = n * beatsPerSample + p0;
        const auto next = looped && ! (x < loopStart) ? loopStart + std::fmod (x - loopStart, loopLength) : x;
        info.setPpqPosition (next);
        nextPosition = next;
    }
    else
    {
        ascending = std::isfinite (p0);
        expectedSample = actual;
        nextPosition = p0;
    }
}
} // namespace Kesh::Audio
