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
        updateFrom (playHead->getPosition(), n, getTempo());
    }
    else
    {
        info.setTimeInSamples (expectedSample);
        lastGiven = {};
        sampleMadeUp = false;
        advance (n, Reading::ownClock);
    }
}

void Transport::updateFrom (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int n, double fallbackTempo)
{
    if (! position)
    {
        // `info` still describes where the last block ended.
        lastGiven = {};
        sampleMadeUp = false;
        advance (n, Reading::ownClock);
        return;
    }

    const auto sample = position->getTimeInSamples();
    auto ppq = position->getPpqPosition();
    if (ppq && ! std::isfinite (*ppq))
        ppq = juce::nullopt;
    const auto playing = position->getIsPlaying();
    const auto repeats = playing && lastGiven.playing;
    const auto sampleTells = sample.hasValue() && ! (repeats && sample == lastGiven.sample);
    const auto ppqTells = ppq.hasValue() && ! (repeats && ppq == lastGiven.ppq);
    const auto held = playing && ! sampleTells && ! ppqTells && (sample || ppq);
    lastGiven = { sample, ppq, playing };

    info = *position;
    info.setBpm (usableTempo (info.getBpm()).orFallback (fallbackTempo));
    beatsPerSample = stepAt (getTempo());
    if (! sampleTells)
        info.setTimeInSamples (expectedSample);
    info.setPpqPosition (ppqTells ? ppq : juce::nullopt);

    // A sample position that returns after blocks without one would be checked against one the
    // record made up: the beats, where they tell, say whether the host moved.
    const auto bySample = sampleTells && ! (ppqTells && sampleMadeUp);
    sampleMadeUp = ! sampleTells;
    advance (n, held ? Reading::held : bySample ? Reading::bySample : ppqTells ? Reading::byPosition : Reading::ownClock);
}

double Transport::unround (double given) noexcept
{
    // The host's beats, rounded, say only that the block starts within beatRounding of them. Each
    // block of a steady run narrows where the start can lie (the blocks fall differently on the
    // host's grid), and the record plays the middle of what all of them allow. Beats that are
    // exact keep the middle on them: those are played as given, to the last bit.
    auto low = given - beatRounding, high = given + beatRounding;
    if (bounded && ! jumped)
    {
        const auto l = std::max (low, nextPosition + boundLow), h = std::min (high, nextPosition + boundHigh);
        if (l <= h)
        {
            low = l;
            high = h;
        }
    }
    const auto middle = 0.5 * (low + high);
    const auto position = std::abs (middle - given) < exactBeats ? given : middle;
    boundLow = low - position;
    boundHigh = high - position;
    bounded = true;
    return position;
}

void Transport::advance (int n, Reading reading)
{
    n = juce::jmax (0, n);

    const auto actual = info.getTimeInSamples().orFallback (0);
    blockStart = actual;
    const auto playing = info.getIsPlaying();
    const auto given = info.getPpqPosition();

    if (forceJump)
        jumped = true;
    else if (reading == Reading::bySample)
        jumped = playing ? actual >= expectedSample + jumpTolerance || actual < expectedSample - jumpTolerance
                         : actual != expectedSample;
    else if (reading == Reading::byPosition)
        jumped = playing ? *given >= nextPosition + jumpTolerance * beatsPerSample || *given < nextPosition - jumpTolerance * beatsPerSample
                         : *given != nextPosition;
    else
        jumped = false;
    forceJump = false;

    moving = playing && reading != Reading::held;
    if (! (moving && given))
        bounded = false;

    // Without a position in beats it follows from the host's samples: from sample 0 at this tempo
    // after a jump, from where the record had come at the last change of tempo otherwise. Worked
    // out afresh from the samples every block, so that no rounding adds up over a long run.
    double p0;
    blockStep = beatsPerSample;
    if (given)
    {
        p0 = *given;
        if (moving && (reading == Reading::bySample || reading == Reading::byPosition))
        {
            p0 = unround (p0);
            // A start that the host's rounding puts behind where the last block ended is reached
            // at the end of this block instead: going back would play again what starts between.
            // Farther back, the host has moved.
            const auto behind = nextPosition - p0;
            if (! jumped && behind > exactBeats && behind <= 2.0 * beatRounding && n > 0)
            {
                const auto end = p0 + n * beatsPerSample;
                p0 = nextPosition;
                blockStep = std::max (0.5 * beatsPerSample, (end - p0) / n);
                const auto left = end - (p0 + n * blockStep);
                boundLow += left;
                boundHigh += left;
            }
        }
        anchored = false;
    }
    else if (reading == Reading::bySample)
    {
        const auto tempo = getTempo();
        if (jumped)
            anchor = { 0, 0.0, tempo };
        else if (! anchored || anchor.tempo != tempo)
            anchor = { actual, nextPosition, tempo };
        anchored = true;
        p0 = anchor.position + (sampleRate > 0.0 ? (double) (actual - anchor.sample) * tempo / (sampleRate * 60.0) : 0.0);
    }
    else
    {
        p0 = jumped ? (double) actual * beatsPerSample : nextPosition;
        // A held block moves nothing; any other clock may have moved the record at its own pace.
        anchored = anchored && reading == Reading::held;
    }

    numSamples = n;
    firstPosition = p0;
    looped = moving && loopApplies (p0);

    if (moving)
    {
        const auto step = blockStep;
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
        const auto x = n * blockStep + p0;
        const auto next = looped && ! (x < loopStart) ? loopStart + std::fmod (x - loopStart, loopLength) : x;
        info.setPpqPosition (next);
        nextPosition = next;
    }
    else
    {
        ascending = std::isfinite (p0);
        expectedSample = actual;
        info.setPpqPosition (p0);
        nextPosition = p0;
    }
}
} // namespace Kesh::Audio
