#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace Kesh
{
// The callable without arguments that the framework passes around. It is never empty: a default
// one, or one made from an empty function, does nothing, so callers never test before calling.
struct CallbackFunc
{
    CallbackFunc() = default;

    template <typename F,
              typename = std::enable_if_t<! std::is_same_v<std::decay_t<F>, CallbackFunc>
                                          && std::is_invocable_v<F&>>>
    CallbackFunc(F&& f) : func(std::forward<F>(f))
    {
        if (! func)
            func = [] {};
    }

    CallbackFunc(std::nullptr_t) {}

    void operator()() const { func(); }

    std::function<void()> func = [] {};
};
} // namespace Kesh
