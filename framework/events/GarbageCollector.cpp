#include "framework/events/GarbageCollector.h"

#include "framework/singleton/Singleton.h"

namespace Kesh::Events
{
GarbageCollector::GarbageCollector()
    : thread(std::make_unique<TimerCallback>(1, [this] { sweep(); }))
{
}

GarbageCollector::~GarbageCollector()
{
    {
        const juce::ScopedLock sl(lock);
        while (! holders.empty())
            holders.pop_back();
    }

    thread.reset();
}

GarbageCollector& GarbageCollector::getInstance()
{
    return Singleton::getInstance<GarbageCollector>();
}

void GarbageCollector::sweep()
{
    std::vector<std::unique_ptr<RefCountBase>> released;

    {
        const juce::ScopedLock sl(lock);

        // A count below 2 means only the collector can reach the object, so nothing can take a new
        // reference between this test and the deletion.
        std::vector<std::unique_ptr<RefCountBase>> kept;
        kept.reserve(holders.size());

        for (auto& holder : holders)
            (holder->getUseCount() < 2 ? released : kept).push_back(std::move(holder));

        holders = std::move(kept);
    }

    // Freed here, on the message thread, but outside the lock: a destructor that hands new data to
    // the collector must not find the list half rebuilt.
    released.clear();
}
} // namespace Kesh::Events
