#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

// Process-wide services are created on first use, from whichever thread asks first, and deleted
// newest first when JUCE shuts down. A plug-in host may close every instance (shutting JUCE down)
// and open a new one in the same process, which then gets fresh singletons.
namespace Kesh::Singleton
{
struct DeleterObjectBase
{
    virtual ~DeleterObjectBase() = default;
};

// Deletes one singleton through the address of its owning pointer and leaves that pointer null.
template <typename T>
struct DeleterObject : DeleterObjectBase
{
    explicit DeleterObject(std::unique_ptr<T>* targetToUse) : target(targetToUse) {}
    ~DeleterObject() override { target->reset(); }

    std::unique_ptr<T>* target;
};

// The list of singletons to delete at JUCE shutdown, released newest first.
class ShutdownDeleter : public juce::DeletedAtShutdown
{
public:
    ShutdownDeleter() = default;
    ~ShutdownDeleter() override;

    // Any thread. Appends under the deleter's lock.
    void add(std::shared_ptr<DeleterObjectBase> deleter);

    // Any thread. Null only when called from inside the deleter's own creation.
    JUCE_DECLARE_SINGLETON(ShutdownDeleter, false)

private:
    juce::CriticalSection lock;
    std::vector<std::shared_ptr<DeleterObjectBase>> deleters;
};

// One instance pointer and one creation flag per singleton class. The pointer's static destructor
// deletes an instance that is still there at process exit (JUCE never shut down).
template <typename T>
struct Holder
{
    inline static std::unique_ptr<T> instance;
    inline static std::atomic<char> creating {0};
};

// The accessor behind every singleton's getInstance(): returns the one instance, creating it with
// `make` (returning std::unique_ptr<T>) on first use and registering it for shutdown deletion.
// Callable from any thread; creation is serialised by a spin, so a constructor must not ask for its
// own class. If construction throws, nothing is registered and the next request tries again.
template <typename T, typename Make>
T& getInstance(Make&& make)
{
    using H = Holder<T>;

    while (H::creating.exchange(1, std::memory_order_acquire) != 0)
    {
    }

    struct Release
    {
        ~Release() { H::creating.exchange(0, std::memory_order_release); }
    } release;

    if (H::instance == nullptr)
    {
        H::instance = make();
        if (auto* deleter = ShutdownDeleter::getInstance())
            deleter->add(std::make_shared<DeleterObject<T>>(&H::instance));
    }

    return *H::instance;
}

template <typename T>
T& getInstance()
{
    return getInstance<T>([] { return std::make_unique<T>(); });
}

// Any thread. The instance if it exists now, else null; never creates one.
template <typename T>
T* getInstanceWithoutCreating()
{
    return Holder<T>::instance.get();
}
} // namespace Kesh::Singleton
