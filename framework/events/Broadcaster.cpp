#include "framework/events/Broadcaster.h"

#include <algorithm>

namespace Kesh::Events
{
void clearListener(Listener*& entry)
{
    // Both members are reassigned, never run here: `remover` may be the very function executing.
    entry->remover = {};
    entry->callback = {};
    entry->owner = nullptr;
    entry = nullptr;
}

Listener::~Listener()
{
    callback = {};

    // Moved out first: the removal step resets `remover`, which must not destroy itself mid-run.
    auto removal = std::move(remover);
    remover = {};
    removal();
}

Broadcaster::~Broadcaster()
{
    clear();
}

void Broadcaster::add(Listener& listener)
{
    // Leave the previous broadcaster outside our lock, so two broadcasters' locks are never nested.
    if (listener.owner != nullptr && listener.owner != this)
    {
        // The old removal step disarms the callback too; the listener keeps it for its new source.
        auto callback = listener.callback;
        auto removal = std::move(listener.remover);
        listener.remover = {};
        removal();
        listener.callback = std::move(callback);
    }

    const juce::ScopedLock sl(lock);
    auto* address = &listener;
    listener.owner = this;
    listener.remover = [this, address] { removeListener(*address); };

    if (std::find(pendingListeners.begin(), pendingListeners.end(), address) == pendingListeners.end())
        pendingListeners.push_back(address);
}

void Broadcaster::removeListener(Listener& listener)
{
    const juce::ScopedLock sl(lock);

    for (auto& entry : listeners)
        if (entry == &listener)
            clearListener(entry);

    pendingListeners.erase(std::remove(pendingListeners.begin(), pendingListeners.end(), &listener),
                           pendingListeners.end());
}

void Broadcaster::updateListeners()
{
    const juce::ScopedLock sl(lock);

    if (walking == 0)
        listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());

    for (auto* pending : pendingListeners)
        if (std::find(listeners.begin(), listeners.end(), pending) == listeners.end())
            listeners.push_back(pending);

    pendingListeners.clear();
}

void Broadcaster::call()
{
    {
        const juce::ScopedLock sl(lock);
        if (listeners.empty() && pendingListeners.empty())
            return;
    }

    updateListeners();

    {
        const juce::ScopedLock sl(lock);
        ++walking;
        const struct EndWalk { int& w; ~EndWalk() { --w; } } endWalk {walking};

        // By index over the entries present now: a nested merge may append (and reallocate) but
        // never shrinks the list while a walk is active.
        const auto count = listeners.size();
        for (size_t i = 0; i < count && i < listeners.size(); ++i)
        {
            if (auto* listener = listeners[i])
            {
                // A copy, because the callback may remove or destroy its own listener.
                const auto callback = listener->callback;
                callback();
            }
        }
    }

    updateListeners();
}

void Broadcaster::clear()
{
    const juce::ScopedLock sl(lock);

    for (auto& entry : listeners)
        if (entry != nullptr)
            clearListener(entry);

    for (auto& entry : pendingListeners)
        clearListener(entry);

    listeners.clear();
    pendingListeners.clear();
}
} // namespace Kesh::Events
