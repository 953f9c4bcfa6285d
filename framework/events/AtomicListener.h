#pragma once

#include "framework/core/Atomic.h"
#include "framework/events/SharedTimer.h"

#include <functional>
#include <utility>

namespace Kesh
{
// Watches a Kesh::Atomic<T> or Kesh::CopyableAtomic<T> (written on any thread) on the shared tick,
// calling back at most once per tick when the loaded value differs from the last value seen.
template <typename T>
class AtomicListener
{
public:
    template <typename F>
    AtomicListener(const Atomic<T>& source, F&& callable, bool callNow = false)
        : callback(std::forward<F>(callable)), tick(Events::SharedTimer::getInstance(), [this] { check(); })
    {
        lastValue = source.load();
        check = [this, &source]
        {
            const auto current = source.load();
            if (current == lastValue)
                return;

            lastValue = current;
            if (callback)
                callback();
        };

        if (callNow && callback)
            callback();
    }

private:
    std::function<void()> callback;
    CallbackFunc check;
    T lastValue {};
    Events::Listener tick;
};

template <typename T, typename F>
AtomicListener(const Atomic<T>&, F&&, bool) -> AtomicListener<T>;
template <typename T, typename F>
AtomicListener(const Atomic<T>&, F&&) -> AtomicListener<T>;
} // namespace Kesh
