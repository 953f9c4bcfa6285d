/*
 * Turns termination signals into an ordinary quit request in two steps. The handler only sets an
 * atomic flag, and the timer's check consumes it on a later call, since little else is allowed
 * inside a signal handler.
 */
#include "standalone/app/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <csignal>

namespace Kesh::Standalone
{
namespace
{
constexpr int quitSignals[] = { SIGTERM, SIGINT, SIGHUP };
// Checked 20 times a second: a quit answers within 50 ms.
constexpr int checksPerSecond = 20;

std::atomic<bool> quitRequested { false };

void raiseFlag(int)
{
    quitRequested.store(true);
}
} // namespace

QuitSignals::QuitSignals() : timer(checksPerSecond, [this] { check(); })
{
    static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set inside a signal handler");
    for (const auto sig : quitSignals)
    {
        struct sigaction action {};
        action.sa_handler = raiseFlag;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

QuitSignals::~QuitSignals()
{
    // From here on these signals end the process directly again, as no timer is left to notice the
    // flag.
    for (const auto sig : quitSignals)
        std::signal(sig, SIG_DFL);
}

bool QuitSignals::isPending()
{
    return quitRequested.load();
}

void QuitSignals::check()
{
    // Reads and clears in one step, so several signals between two checks make one quit request.
    if (! quitRequested.exchange(false))
        return;
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
} // namespace Kesh::Standalone
