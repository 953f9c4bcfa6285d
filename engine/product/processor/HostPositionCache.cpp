#include "engine/product/processor/HostPositionCache.h"

#include "engine/playback/Transport.h"

#include <cmath>

namespace Kesh::Audio::Plugins::VelorinArp
{
void HostPositionCache::advance (PositionInfo& position, int numSamples, double sampleRate) noexcept
{
    if (! position.getIsPlaying() || numSamples <= 0)
        return;

    if (const auto samples = position.getTimeInSamples())
        position.setTimeInSamples (*samples + numSamples);
    if (const auto seconds = position.getTimeInSeconds(); seconds && sampleRate > 0.0)
        position.setTimeInSeconds (*seconds + numSamples / sampleRate);

    const auto ppq = position.getPpqPosition();
    if (! ppq || ! (sampleRate > 0.0))
        return;

    // Without a tempo of its own the position runs at the engine's, which only the transport
    // record knows: it goes on from its own position then.
    const auto tempo = Transport::usableTempo (position.getBpm());
    if (! tempo)
    {
        position.setPpqPosition (juce::nullopt);
        return;
    }
    // The transport record's arithmetic, so that both agree to the last bit.
    auto next = *ppq + numSamples * (*tempo / (sampleRate * 60.0));

    if (const auto loop = position.getLoopPoints(); position.getIsLooping() && loop && loop->ppqEnd > loop->ppqStart
                                                    && *ppq >= loop->ppqStart && *ppq <= loop->ppqEnd && next >= loop->ppqStart)
        next = loop->ppqStart + std::fmod (next - loop->ppqStart, loop->ppqEnd - loop->ppqStart);

    position.setPpqPosition (next);
}

void HostPositionCache::update (const juce::AudioPlayHead* host, int numSamples, double sampleRate) noexcept
{
    playHeadPresent = host != nullptr;
    fromHost = false;

    if (host == nullptr)
    {
        current = juce::nullopt;
    }
    else if (auto position = host->getPosition())
    {
        current = std::move (position);
        fromHost = true;
    }
    else if (current)
    {
        advance (*current, lastBlockLength, sampleRate);
    }

    lastBlockLength = numSamples;
}
} // namespace Kesh::Audio::Plugins::VelorinArp
