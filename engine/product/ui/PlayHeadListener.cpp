#include "engine/product/ui/PlayHeadListener.h"

#include "framework/events/SharedTimer.h"

namespace Kesh::Sequencer
{
PlayHeadListener::PlayHeadListener(std::shared_ptr<PlayHead> playHeadToUse, const CallbackFunc& callbackToUse)
    : callback(callbackToUse),
      playHead(std::move(playHeadToUse)),
      lastPosition(playHead->position.load()),
      lastState(playHead->state.load()),
      tick(Events::SharedTimer::getInstance(), [this] { check(); })
{
}

void PlayHeadListener::check()
{
    // Each watched value calls back on its own, as the editor expects one call per change seen.
    const auto position = playHead->position.load();
    if (position != lastPosition)
    {
        lastPosition = position;
        callback();
    }

    const auto state = playHead->state.load();
    if (state != lastState)
    {
        lastState = state;
        callback();
    }
}
} // namespace Kesh::Sequencer
