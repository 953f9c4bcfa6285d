#include "engine/product/patterns/PlaybackSlots.h"

#include "framework/reflection/ChildContainerSerializer.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Sequencer
{
namespace
{
// The switching record's saved part. Each value is one atomic exchange: the audio thread may read
// the record while it loads.
struct LiveRecord
{
    LiveSlots& live;

    void reflect(Reflector& reflector)
    {
        Reflector::addValue(reflector, "enable", live.enable);

        auto quantize = live.quantize.load();
        Reflector::addValue(reflector, "quantize", quantize);
        if (reflector.isLoading() && std::isfinite(quantize))
            live.quantize.exchange(std::clamp(quantize, PlaybackSlots::minQuantize, PlaybackSlots::maxQuantize));
    }
};
} // namespace

PlaybackSlots::PlaybackSlots()
{
    makeLiveSlots(live);
}

void PlaybackSlots::reflect(Reflector& reflector)
{
    if (! reflector.addChild("Slots", ChildContainerSerializer(slots, "Slot")) && reflector.isLoading())
        return;
    reflector.addChild("Live", LiveRecord { *live });
}
} // namespace Kesh::Sequencer
