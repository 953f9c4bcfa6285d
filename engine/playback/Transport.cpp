#include "engine/playback/Transport.h"

#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace Kesh::Audio
{
namespace
{
// table[i] = i * step + p0: the same product and sum as the wrapping loop computes, two samples
// at a time.
void fillSteps (double* table, int n, double step, double p0) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const auto steps = _mm_set1_pd (step);
    const auto start = _mm_set1_pd (p0);
    auto index = _mm_set_pd (1.0, 0.0);
    const auto two = _mm_set1_pd (2.0);
    const auto four = _mm_set1_pd (4.0);
    for (; i + 3 < n; i += 4)
    {
        _mm_storeu_pd (table + i, _mm_add_pd (_mm_mul_pd (index, steps), start));
        _mm_storeu_pd (table + i + 2, _mm_add_pd (_mm_mul_pd (_mm_add_pd (index, two), steps), start));
        index = _mm_add_pd (index, four);
    }
#endif
    for (; i < n; ++i)
        table[i] = i * step + p0;
}
} // namespace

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
        beatsPerSample = sampleRate > 0.0 ? getTempo() / (sampleRate * 60.0) : 0.0;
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

    positions.resize ((size_t) n);
    const auto p0 = info.getPpqPosition().orFallback (0.0);

    if (info.getIsPlaying())
    {
        auto* table = positions.data();
        const auto step = beatsPerSample;

        if (loopApplies (p0))
        {
            // wrapIntoLoop for every sample, with the loop read once. Below one loop length past
            // the start the remainder is the difference itself, and below two it is one length
            // less (both exact), so only a block that wraps more than once needs fmod.
            const auto loop = *info.getLoopPoints();
            const auto start = loop.ppqStart;
            const auto length = loop.ppqEnd - loop.ppqStart;
            const auto twice = 2.0 * length;
            ascending = true;
            for (int i = 0; i < n; ++i)
            {
                const auto x = i * step + p0;
                if (x < start)
                {
                    table[i] = x;
                }
                else
                {
                    const auto d = x - start;
                    table[i] = start + (d < length ? d : (d < twice ? d - length : std::fmod (d, length)));
                }
                ascending = ascending && std::isfinite (table[i]) && (i == 0 || table[i] >= table[i - 1]);
            }
        }
        else
        {
            fillSteps (table, n, step, p0);
            ascending = std::isfinite (p0) && step >= 0.0 && (n == 0 || std::isfinite (table[n - 1]));
        }

        expectedSample = actual + n;
        info.setTimeInSamples (expectedSample);

        const auto next = wrapIntoLoop (n * beatsPerSample + p0, p0);
        info.setPpqPosition (next);
        nextPosition = next;
    }
    else
    {
        std::fill (positions.begin(), positions.end(), p0);
        ascending = std::isfinite (p0);
        expectedSample = actual;
        nextPosition = p0;
    }
}
} // namespace Kesh::Audio
