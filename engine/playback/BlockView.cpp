#include "engine/playback/BlockView.h"

namespace Kesh::Audio
{
juce::Optional<juce::AudioPlayHead::PositionInfo> PlayHeadTransportView::getPosition() const
{
    const auto& record = *view->transport;
    auto result = record.info;

    const auto index = view->offset;
    result.setPpqPosition (juce::isPositiveAndBelow (index, record.getNumSamples()) ? record.positionAt (index)
                                                                                  : record.info.getPpqPosition().orFallback (0.0));
    result.setBpm (record.getTempo());
    // Counted from the start of the block the view lies in, not from the next block that `info`
    // already points at.
    result.setTimeInSamples (record.blockStart + view->offset);
    return result;
}
} // namespace Kesh::Audio
