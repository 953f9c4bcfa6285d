#pragma once

#include "engine/sequencer/PlayHead.h"
#include "framework/core/CallbackFunc.h"
#include "framework/events/Broadcaster.h"

#include <memory>

namespace Kesh::Sequencer
{
// Follows a play head from the editor: calls back on the tick after its position moved or it entered
// or left its span. Message thread; it only loads the play head's atomics, and keeps the play head
// alive while it watches.
class PlayHeadListener
{
public:
    PlayHeadListener(std::shared_ptr<PlayHead> playHead, const CallbackFunc& callback);

    PlayHeadListener(const PlayHeadListener&) = delete;
    PlayHeadListener& operator=(const PlayHeadListener&) = delete;

    CallbackFunc callback;

private:
    void check();

    std::shared_ptr<PlayHead> playHead;
    double lastPosition;
    NoteState lastState;
    // Declared last: unregistered before what it reads goes.
    Events::Listener tick;
};
} // namespace Kesh::Sequencer
