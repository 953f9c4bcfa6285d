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
} // namespace Kesh::Audio
