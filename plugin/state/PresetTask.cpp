/*
 * Holds at most one waiting job per owner and runs jobs while holding `running` but not `lock`. On
 * the message thread, run queues a job and at once hands over to runPending; from other threads
 * the job stays in `pending` until tick takes the whole list. Both runners move jobs into a local
 * vector first, so `pending` is free to change while they execute.
 */
#include "plugin/state/PresetTask.h"

#include "framework/events/SharedTimer.h"
#include "framework/singleton/Singleton.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <memory>

namespace Kesh::Audio::Plugin
{
PresetTask::PresetTask() : timer(Events::SharedTimer::getInstance(), [this] { tick(); })
{
}

PresetTask::~PresetTask() = default;

PresetTask& PresetTask::get()
{
    return Singleton::getInstance<PresetTask>();
}

void PresetTask::run(const void* owner, const CallbackFunc& job)
{
    {
        const juce::ScopedLock sl(lock);
        // A replaced job keeps its place: with owners A and B waiting, a new job for A still runs
        // before B's at the next tick.
        const auto found = std::find_if(pending.begin(), pending.end(), [owner](const auto& entry) { return entry.first == owner; });
        if (found != pending.end())
            found->second = job;
        else
            pending.emplace_back(owner, job);
    }

    // Outside the block above because runPending takes `running` and then `lock`; calling it with
    // `lock` held would reverse that order.
    if (juce::MessageManager::existsAndIsCurrentThread())
        runPending(owner);
}

void PresetTask::runPending(const void* owner)
{
    const juce::ScopedLock turn(running);
    std::vector<CallbackFunc> jobs;
    {
        const juce::ScopedLock sl(lock);
        for (auto entry = pending.begin(); entry != pending.end(); ++entry)
        {
            if (entry->first == owner)
            {
                jobs.push_back(std::move(entry->second));
                pending.erase(entry);
                // The erase invalidates the iterator, so the loop must end here; run never leaves
                // a second entry for the same owner.
                break;
            }
        }
    }
    for (auto& job : jobs)
        job();
}

void PresetTask::cancel(const void* owner)
{
    // Off the message thread, first wait for a job that may be running there: the runner takes its
    // jobs out while holding `running`, so once we have it no job of this owner is under way.
    std::unique_ptr<juce::ScopedLock> turn;
    if (! juce::MessageManager::existsAndIsCurrentThread())
        turn = std::make_unique<juce::ScopedLock>(running);

    const juce::ScopedLock sl(lock);
    // An owner with nothing waiting is fine: remove_if then returns the end and nothing is erased.
    pending.erase(std::remove_if(pending.begin(), pending.end(), [owner](const auto& entry) { return entry.first == owner; }),
                  pending.end());
}

bool PresetTask::hasPending(const void* owner) const
{
    const juce::ScopedLock sl(lock);
    return std::any_of(pending.begin(), pending.end(), [owner](const auto& entry) { return entry.first == owner; });
}

void PresetTask::tick()
{
    const juce::ScopedLock turn(running);
    std::vector<CallbackFunc> jobs;
    {
        const juce::ScopedLock sl(lock);
        if (pending.empty())
            return;
        for (auto& entry : pending)
            jobs.push_back(std::move(entry.second));
        // A job queued from another thread while this batch runs lands in the emptied list and
        // waits for the next tick.
        pending.clear();
    }
    for (auto& job : jobs)
        job();
}
} // namespace Kesh::Audio::Plugin
