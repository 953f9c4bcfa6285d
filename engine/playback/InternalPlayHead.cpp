/*
 * Answers play head queries with the position info stored in the record.
 */
#include "engine/playback/InternalPlayHead.h"

namespace Kesh::Audio
{
juce::Optional<juce::AudioPlayHead::PositionInfo> InternalPlayHead::getPosition() const
{
    return transport->info;
}
} // namespace Kesh::Audio
