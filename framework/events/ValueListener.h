#pragma once

#include "framework/events/SharedTimer.h"

#include <memory>

namespace Kesh::Events::ValueListenerDetails
{
// Lets an owner hold watchers of different value types through one pointer.
struct Base
{
    virtual ~Base() = default;
};

// Watches a plain value (written on the message thread only) on the shared tick and calls back at
// most once per tick when it differs from the last value seen. T needs copy assignment and ==.
template <typename T>
class Listener : public Base
{
public:
    Listener(const T& sourceToWatch, const CallbackFunc& callbackToUse, bool callNow = false)
        : source(&sourceToWatch), callback(callbackToUse), tick(SharedTimer::getInstance(), [this] { check(); })
    {
        lastValue = *source;

        if (callNow)
            callback();
    }

private:
    void check()
    {
        if (*source == lastValue)
            return;

        lastValue = *source;
        callback();
    }

    const T* source;
    CallbackFunc callback;
    T lastValue {};
    Events::Listener tick;
};
} // namespace Kesh::Events::ValueListenerDetails
