/*
 * Runs keyed jobs on a thread pool so that an owner can withdraw its job before it dies.
 * Cancelling takes the map's lock, then the task's; the worker's run takes just the task's lock.
 */
#include "framework/threads/PoolJobMap.h"

namespace Kesh::Threads
{
void PoolJobTask::remove()
{
    const juce::ScopedLock sl(lock);
    func = {};
}

void PoolJobTask::run()
{
    const juce::ScopedLock sl(lock);
    func();
}

JUCE_IMPLEMENT_SINGLETON(PoolJobMap)

PoolJobMap::~PoolJobMap()
{
    clearSingletonInstance();
}

void PoolJobMap::cancel(const void* key)
{
    if (auto found = tasks.find(key); found != tasks.end())
    {
        found->second->remove();
        tasks.erase(found);
    }
}

void PoolJobMap::add(const void* key, const CallbackFunc& job, juce::ThreadPool& pool)
{
    auto* map = getInstance();
    if (map == nullptr)
        return;

    const juce::ScopedLock sl(map->lock);
    map->cancel(key);

    auto task = std::make_shared<PoolJobTask>(job);
    map->tasks[key] = task;
    // The captured shared_ptr keeps the task and its lock alive after cancel erases the map entry.
    pool.addJob([task] { task->run(); });
}

void PoolJobMap::remove(const void* key)
{
    auto* map = getInstanceWithoutCreating();
    if (map == nullptr)
        return;

    const juce::ScopedLock sl(map->lock);
    map->cancel(key);
}
} // namespace Kesh::Threads
