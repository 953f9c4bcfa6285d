#pragma once

#include "framework/core/CallbackFunc.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace Kesh::Events
{
class Broadcaster;
class SharedTimer;

// A registration handle owned by the observer. Destroying it unregisters it; a broadcaster that
// dies first disarms it, so either side may go first. While registered it stays at one address,
// hence it is neither copied nor moved.
//
// Destroy a listener on the thread that calls its broadcaster, or while no delivery runs: the
// callback is dropped before the broadcaster's lock is taken.
class Listener
{
public:
    Listener() = default;

    // Listens to the shared 10 ms tick from the next tick on; with callNow, also runs the callback
    // once at once on the constructing thread.
    Listener(SharedTimer& timer, const CallbackFunc& callbackToUse, bool callNow = false);

    ~Listener();

    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    CallbackFunc remover;
    CallbackFunc callback;

private:
    friend class Broadcaster;
    friend void clearListener(Listener*& entry);

    // Which broadcaster installed `remover`, so that adding to another one leaves the first.
    Broadcaster* owner = nullptr;
};

// Disarms the listener that `entry` points to and nulls the entry.
void clearListener(Listener*& entry);

// An event source. Calling it runs every live listener's callback on the calling thread, one at a
// time in order of registration, under a recursive lock: a callback may add or remove listeners of
// this broadcaster (its own included). In this system broadcasters are called on the message thread.
//
// Copying the owner of a broadcaster gives the copy a new, empty one: registrations stay with the
// source object.
class Broadcaster
{
public:
    Broadcaster() = default;
    Broadcaster(const Broadcaster&) {}
    Broadcaster& operator=(const Broadcaster&) { return *this; }
    ~Broadcaster();

    // Any thread (waits while a delivery runs). The listener is called from the next merge on, i.e.
    // from the next call; a listener added during a delivery misses that delivery. Adding a listener
    // that is already here keeps its place; adding one that belongs to another broadcaster moves it.
    void add(Listener& listener);

    // Delivers one event to every live listener on the calling thread.
    void call();
    void operator()() { call(); }

    // Merge: drops removed entries and makes pending listeners live.
    void updateListeners();

    // Detaches every registered and pending listener.
    void clear();

private:
    void removeListener(Listener& listener);

    juce::CriticalSection lock;
    std::vector<Listener*> listeners;
    std::vector<Listener*> pendingListeners;

    // Deliveries in progress on this broadcaster; while any runs, merges only append, so that an
    // outer walk by index stays valid across a nested call.
    int walking = 0;
};

// Gives a class one broadcaster that it calls when it changes and that observers listen to.
class HasBroadcaster
{
public:
    virtual ~HasBroadcaster() = default;

    Broadcaster broadcaster;
};
} // namespace Kesh::Events
