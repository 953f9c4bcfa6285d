#pragma once

#include "engine/playback/Transport.h"

namespace Kesh::Audio
{
struct BlockView;

// The play head of a block view: the record's position at the view's first sample.
class PlayHeadTransportView : public juce::AudioPlayHead
{
public:
    explicit PlayHeadTransportView (const BlockView& owner) noexcept : view (&owner) {}

    // Audio thread; no allocation.
    juce::Optional<PositionInfo> getPosition() const override;

private:
    friend struct BlockView;
    const BlockView* view;
};

// A stretch of a block over a transport record: samples [offset, offset + count) of the record's
// last block. Built on the audio thread's stack and passed by reference.
struct BlockView
{
    // The whole block of a record (count = the record's table size), or a part of it. A view
    // reports the record's jump only when it starts at the block's first sample.
    // (Inline, as a block builds several of them.)
    explicit BlockView (Transport& record) noexcept : BlockView (record, 0, record.getNumSamples()) {}
    BlockView (Transport& record, int firstSample, int sampleCount) noexcept
        : jumped (firstSample == 0 && record.jumped), transport (&record), offset (firstSample), count (sampleCount)
    {
    }

    BlockView (const BlockView& other) noexcept
        : jumped (other.jumped), transport (other.transport), offset (other.offset), count (other.count)
    {
    }

    BlockView& operator= (const BlockView& other) noexcept
    {
        jumped = other.jumped;
        transport = other.transport;
        offset = other.offset;
        count = other.count;
        // playHead keeps pointing at this view.
        return *this;
    }

    // The part [start, start + length) of this view.
    BlockView part (int start, int length) const noexcept { return BlockView (*transport, offset + start, length); }

    // Position (in the record's units) of sample i of the view.
    double position (int i) const noexcept { return transport->positionAt (offset + i); }

    bool jumped = false;
    Transport* transport = nullptr;
    int offset = 0;
    int count = 0;
    PlayHeadTransportView playHead { *this };
};
} // namespace Kesh::Audio
