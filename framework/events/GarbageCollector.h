#pragma once

#include "framework/events/TimerCallback.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace Kesh::Events
{
struct RefCountBase
{
    virtual ~RefCountBase() = default;
    virtual int getUseCount() const = 0;
};

// The collector's own reference to one shared object.
template <typename T>
struct RefCountedHolder : RefCountBase
{
    explicit RefCountedHolder(std::shared_ptr<T> valueToHold) : value(std::move(valueToHold)) {}

    int getUseCount() const override { return value ? (int) value.use_count() : 0; }

    std::shared_ptr<T> value;
};

// Keeps an extra reference to data shared with the audio thread, so that the audio thread's
// release is never the last one; a sweep on the message thread, once a second, frees every object
// that only the collector still refers to.
class GarbageCollector
{
public:
    GarbageCollector();
    ~GarbageCollector();

    // Any thread (takes a lock; not for the audio thread). Created and started on first use.
    static GarbageCollector& getInstance();

    // Any thread except the audio thread (locks and allocates). Call right after creating the
    // shared object, before handing it to the audio thread.
    template <typename T>
    void add(const std::shared_ptr<T>& object)
    {
        auto holder = std::make_unique<RefCountedHolder<T>>(object);
        const juce::ScopedLock sl(lock);
        holders.push_back(std::move(holder));
    }

private:
    void sweep();

    juce::CriticalSection lock;
    std::vector<std::unique_ptr<RefCountBase>> holders;
    std::unique_ptr<TimerCallback> thread;
};
} // namespace Kesh::Events
