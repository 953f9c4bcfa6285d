#pragma once

#include "engine/playback/Transport.h"

namespace Kesh::Audio
{
// Presents a transport record, unchanged, to code that expects a play head.
class InternalPlayHead : public juce::AudioPlayHead
{
public:
    explicit InternalPlayHead (const Transport& transportToShow) noexcept : transport (&transportToShow) {}

    // Any thread that owns the record at the time; copies the record's position, no allocation.
    juce::Optional<PositionInfo> getPosition() const override;

private:
    const Transport* transport;
};
} // namespace Kesh::Audio
