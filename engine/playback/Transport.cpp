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

double Transport::getTempo() const noexcept
{
    return info.getBpm().orFallback (defaultTempo);
}

void Transport::prepare (int maxBlockSize, double rate)
{
    positions.reserve ((size_t) juce::jmax (0, maxBlockSize));
    sampleRate = rate;
    beatsPerSample = rate > 0.0 ? getTempo() / (rate * 60.0) : 0.0;
}

double Transport::wrapIntoLoop (double x, double blockStartPosition) const noexcept
{
    if (! info.getIsLooping())
        return x;

    const auto loop = info.getLoopPoints();
    if (! loop.hasValue() || ! (loop->ppqEnd > loop->ppqStart))
        return x;

    // A block that starts inside the loop (or before it) wraps every position that runs past the
    // loop's end, so a block crossing the end continues at the loop's start. A block that starts
    // beyond the end plays on: the host is not looping there.
    if (x < loop->ppqStart || blockStartPosition > loop->ppqEnd)
        return x;

    return loop->ppqStart + std::fmod (x - loop->ppqStart, loop->ppqEnd - loop->ppqStart);
}

void Transport::update (const juce::AudioPlayHead* playHead, int n)
{
    n = juce::jmax (0, n);

    if (playHead != nullptr)
    {
        if (const auto position = playHead->getPosition())
        {
            info = *position;
            beatsPerSample = sampleRate > 0.0 ? getTempo() / (sampleRate * 60.0) : 0.0;
        }
    }
    else
    {
        info.setTimeInSamples (expectedSample);
    }

    const auto actual = info.getTimeInSamples().orFallback (0);
    blockStart = actual;

    if (forceJump)
        jumped = true;
    else if (info.getIsPlaying())
        jumped = actual >= expectedSample + jumpTolerance || actual < expectedSample - jumpTolerance;
    else
        jumped = actual != expectedSample;
    forceJump = false;

    positions.resize ((size_t) n);
    const auto p0 = info.getPpqPosition().orFallback (0.0);

    if (info.getIsPlaying())
    {
        for (int i = 0; i < n; ++i)
            positions[(size_t) i] = wrapIntoLoop (i * beatsPerSample + p0, p0);

        expectedSample = actual + n;
        info.setTimeInSamples (expectedSample);

        const auto next = wrapIntoLoop (n * beatsPerSample + p0, p0);
        info.setPpqPosition (next);
        nextPosition = next;
    }
    else
    {
        std::fill (positions.begin(), positions.end(), p0);
        expectedSample = actual;
        nextPosition = p0;
    }
}
} // namespace Kesh::Audio
