#pragma once

#include "framework/events/Broadcaster.h"
#include "framework/undo/Interface.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <type_traits>
#include <vector>

namespace Kesh
{
class ReflectorBase;
}

namespace Kesh::Undo
{
// A linear history of whole-state snapshots (instance mode, undo purpose) with names. The first
// entry, "Init", is the state at construction; each outermost transaction that changed something
// appends one, dropping the redo tail. Undo and redo load the neighbouring snapshot back.
// Message thread only: restoring writes the state through its reflection.
class Manager : public Interface
{
public:
    struct Entry
    {
        juce::String name;
        nlohmann::json snapshot;
    };

    // The state is anything with `reflect(ReflectorBase&)` (the preset base of the plug-in shell);
    // it is not owned and must outlive the manager.
    template <typename State, typename = std::enable_if_t<! std::is_base_of_v<Manager, std::decay_t<State>>>>
    explicit Manager(State& state)
        : Manager(ReflectFunc([&state](ReflectorBase& reflector) { state.reflect(reflector); }), Tag {})
    {
    }

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    void beginTransaction() override;
    void markChanged() override;
    void endTransaction(const juce::String& name) override;
    void undo() override;
    void redo() override;
    std::unique_ptr<Parameters::Parameter> makeUndoParam() override;
    std::unique_ptr<Parameters::Parameter> makeRedoParam() override;
    bool canUndo() const override;
    bool canRedo() const override;

    // The entry the state currently shows.
    int index = 0;
    // Nesting depth of open transactions.
    int depth = 0;
    // Whether the open transaction changed something.
    bool changed = false;
    std::vector<Entry> history;
    // Called after every new entry, undo and redo.
    Events::Broadcaster broadcaster;

private:
    using ReflectFunc = std::function<void(ReflectorBase&)>;
    struct Tag
    {
    };

    Manager(ReflectFunc reflectState, Tag);

    nlohmann::json capture() const;
    void restore();

    ReflectFunc reflectState;
};
} // namespace Kesh::Undo
