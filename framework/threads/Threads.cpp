/*
 * Hands callbacks to the message thread or to a shared pool, running them directly when the caller
 * is already on the message thread and the function allows it.
 */
#include "framework/threads/Threads.h"

#include "framework/singleton/Singleton.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace Kesh::Threads
{
namespace
{
bool isMessageThread()
{
    // Asks without creating, because a MessageManager takes the thread that creates it as the
    // message thread.
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}
} // namespace

void callAsync(const CallbackFunc& f)
{
    juce::MessageManager::callAsync(f.func);
}

void callOnMessageThread(const CallbackFunc& f)
{
    if (isMessageThread())
        f();
    else
        callAsync(f);
}

void callOnMessageThreadAndBlock(const CallbackFunc& f)
{
    std::atomic<bool> pending {true};
    const CallbackFunc wrapper = [&f, &pending]
    {
        f();
        // Cleared last: once this is false the waiting caller may return, ending the life of the
        // captured locals.
        pending.exchange(false);
    };

    if (isMessageThread())
        wrapper();
    else
        callAsync(wrapper);

    while (pending.load())
        juce::Thread::sleep(1);
}

juce::ThreadPool& getThreadPool()
{
    return Singleton::getInstance<juce::ThreadPool>(
        [] { return std::make_unique<juce::ThreadPool>(juce::jmax(1, juce::SystemStats::getNumCpus())); });
}

void callOnThreadPool(const CallbackFunc& f)
{
    getThreadPool().addJob(f.func);
}
} // namespace Kesh::Threads
