#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/events/Broadcaster.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace Kesh::Audio::Plugin
{
// Runs restored states' tree loads on the message thread: at once when the state came on the
// message thread, else at the next 10 ms tick. Each owner (a processor) has at most one waiting
// job; a newer one replaces it, so of several quick restores only the newest is loaded. Owners are
// kept apart so that one instance's restore never discards another's.
//
// Jobs run outside the lock that guards the waiting jobs: a host thread queuing a job never waits
// for a load in progress on the message thread.
class PresetTask
{
public:
    PresetTask();
    ~PresetTask();

    PresetTask(const PresetTask&) = delete;
    PresetTask& operator=(const PresetTask&) = delete;

    // Any thread. Created on first use, deleted at shutdown.
    static PresetTask& get();

    // Any thread. Replaces the owner's waiting job with this one (the old one never runs); on the
    // message thread the job runs before this returns. Allocates; never the audio thread.
    void run(const void* owner, const CallbackFunc& job);

    // Message thread: runs the owner's waiting job now, if there is one. A state capture calls this
    // first, so that it never answers with the state a restore is about to replace.
    void runPending(const void* owner);

    // Any thread: drops the owner's waiting job. Off the message thread it also waits until a job
    // running on the message thread has finished, so an owner may be deleted right after.
    void cancel(const void* owner);

    // Any thread.
    bool hasPending(const void* owner) const;

private:
    void tick();

    // Guards `pending` only; never held while a job runs.
    juce::CriticalSection lock;
    std::vector<std::pair<const void*, CallbackFunc>> pending;
    // Held by the message thread while it takes jobs out and runs them (recursive: a job may
    // restore another state); taken before `lock`, never the other way round.
    juce::CriticalSection running;
    Events::Listener timer;
};
} // namespace Kesh::Audio::Plugin
