#pragma once

#include "framework/core/CallbackFunc.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <map>
#include <memory>

namespace Kesh::Threads
{
// One keyed job, shared by its map entry and its queued pool job. Its lock is held for the whole
// run of the job, which is what lets a canceller wait for a running job.
struct PoolJobTask
{
    explicit PoolJobTask(const CallbackFunc& job) : func(job) {}

    // Any thread. Waits while the job runs, then turns it into a no-op.
    void remove();

    // Pool worker thread.
    void run();

    juce::CriticalSection lock;
    CallbackFunc func;
};

// Background jobs of objects that may die before their job runs, at most one per key (the owner's
// address). The owner's destructor calls remove(this): a queued job is cancelled, a running one is
// waited for.
//
// A job must not call add or remove itself: it holds its task's lock, and a canceller holding the
// map's lock may be waiting for that task.
class PoolJobMap : public juce::DeletedAtShutdown
{
public:
    PoolJobMap() = default;
    ~PoolJobMap() override;

    // Any thread. Cancels the key's previous job (waiting if it runs) and queues `job` on `pool`.
    static void add(const void* key, const CallbackFunc& job, juce::ThreadPool& pool);

    // Any thread. Cancels and forgets the key's job, waiting if it runs; never creates the map.
    static void remove(const void* key);

    JUCE_DECLARE_SINGLETON(PoolJobMap, false)

private:
    void cancel(const void* key);

    juce::CriticalSection lock;
    std::map<const void*, std::shared_ptr<PoolJobTask>> tasks;
};
} // namespace Kesh::Threads
