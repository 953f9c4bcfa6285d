#include "engine/playback/BlockView.h"

namespace Kesh::Audio
{
juce::Optional<juce::AudioPlayHead::PositionInfo> PlayHeadTransportView::getPosition() const
{
    const auto& record = *view->transport;
    auto result = record.info;

    const auto index = (size_t) view->offset;
    result.setPpqPosition (index < record.positions.size() ? record.positions[index]
                                                           : record.info.getPpqPosition().orFallback (0.0));
    result.setBpm (record.getTempo());
    // Counted from the start of the block the view lies in, not from the next block that `info`
    // already points at.
    result.setTimeInSamples (record.blockStart + view->offset);
    return result;
}

BlockView::BlockView (Transport& record) noexcept
    : BlockView (record, 0, (int) record.positions.size())
{
}

BlockView::BlockView (Transport& record, int firstSample, int sampleCount) noexcept
    : jumped (firstSample == 0 && record.jumped), transport (&record), offset (firstSample), count (sampleCount)
{
}

BlockView::BlockView (const BlockView& other) noexcept
    : jumped (other.jumped), transport (other.transport), offset (other.offset), count (other.count)
{
}

BlockView& BlockView::operator= (const BlockView& other) noexcept
{
    jumped = other.jumped;
    transport = other.transport;
    offset = other.offset;
    count = other.count;
    // playHead keeps pointing at this view.
    return *this;
}

BlockView BlockView::part (int start, int length) const noexcept
{
    return BlockView (*transport, offset + start, length);
}
} // namespace Kesh::Audio
