#pragma once

#include "framework/events/TimerCallback.h"

namespace Kesh::Standalone
{
// SIGTERM, SIGINT and SIGHUP quit through the application's normal quit request, so the state and
// settings are saved: the signal handler only raises a flag, which a message-thread timer turns
// into systemRequestedQuit. Replaces JUCE's own SIGINT handler, which quits without that request.
// Message thread; one instance, made after JUCE's message manager exists.
class QuitSignals
{
public:
    QuitSignals();
    ~QuitSignals();

    // Whether a quit signal arrived and has not yet been handed on. Any thread.
    static bool isPending();

private:
    void check();

    Events::TimerCallback timer;
};
} // namespace Kesh::Standalone
