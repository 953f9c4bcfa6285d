#pragma once

#include "framework/events/Broadcaster.h"
#include "plugin/presets/Base.h"

#include <functional>
#include <memory>
#include <utility>

namespace Kesh::Fuzz
{
// A fresh object for each input, built only when the last one took its input. Nearly every
// mutated input is refused, and a refused input leaves the object as it was built, so refused
// inputs share one object: building it can cost as much as a hundred refusals. The loads of its
// preset are counted, so that a refusal that loaded something anyway is caught.
template <typename T>
class FreshInstance
{
public:
    using Make = std::function<std::unique_ptr<T>()>;
    using PresetOf = std::function<Presets::Base&(T&)>;

    FreshInstance(Make makeToUse, PresetOf presetOfToUse) : make(std::move(makeToUse)), presetOf(std::move(presetOfToUse)) {}

    // The object for the next input, as it was built.
    T& get()
    {
        if (current == nullptr)
        {
            // Kept reachable from here and never destroyed at exit, when the singletons it refers
            // to may have gone already.
            current = new Held;
            current->object = make();
            current->loaded.callback = [held = current] { ++held->loads; };
            presetOf(*current->object).afterLoad.add(current->loaded);
        }
        return *current->object;
    }

    // How often the current object's preset has been loaded since it was built.
    int getLoads() const { return current != nullptr ? current->loads : 0; }

    // Hands the object over once it has taken an input; the next get builds a new one.
    std::unique_ptr<T> take()
    {
        get();
        // The counter goes with its holder, leaving the object's broadcaster as the object made it.
        std::unique_ptr<Held> held(std::exchange(current, nullptr));
        return std::move(held->object);
    }

private:
    struct Held
    {
        std::unique_ptr<T> object;
        Events::Listener loaded;
        int loads = 0;
    };

    Make make;
    PresetOf presetOf;
    Held* current = nullptr;
};
} // namespace Kesh::Fuzz
