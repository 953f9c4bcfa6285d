#include "framework/singleton/Singleton.h"

namespace Kesh::Singleton
{
JUCE_IMPLEMENT_SINGLETON(ShutdownDeleter)

void ShutdownDeleter::add(std::shared_ptr<DeleterObjectBase> deleter)
{
    const juce::ScopedLock sl(lock);
    deleters.push_back(std::move(deleter));
}

ShutdownDeleter::~ShutdownDeleter()
{
    const juce::ScopedLock sl(lock);

    // A destructor may ask for a singleton that does not exist yet; its registration lands in the
    // emptied list (the lock is recursive) and is released by the next round, still newest first.
    while (! deleters.empty())
    {
        auto releasing = std::move(deleters);
        deleters.clear();

        while (! releasing.empty())
            releasing.pop_back();
    }

    clearSingletonInstance();
}
} // namespace Kesh::Singleton
