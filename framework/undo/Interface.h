#pragma once

#include "framework/core/Ref.h"
#include "framework/parameters/Parameter.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace juce
{
class Component;
}

namespace Kesh::Undo
{
// What controls see of the editor's undo history. This base does nothing: it is what a component
// gets when no undo manager is above it. Message thread only.
class Interface
{
public:
    virtual ~Interface() = default;

    // A user action is bracketed by beginTransaction, markChanged when it changed something, and
    // endTransaction with the action's name; nested brackets record once, at the outermost end.
    virtual void beginTransaction() {}
    virtual void markChanged() {}
    virtual void endTransaction(const juce::String& name) {}
    virtual void undo() {}
    virtual void redo() {}
    // Button-like parameters that show whether undo (redo) is possible and trigger it when set;
    // null here.
    virtual std::unique_ptr<Parameters::Parameter> makeUndoParam() { return nullptr; }
    virtual std::unique_ptr<Parameters::Parameter> makeRedoParam() { return nullptr; }
    virtual bool canUndo() const { return false; }
    virtual bool canRedo() const { return false; }

    // The interface of the nearest Holder among the component's parents (the component itself is
    // not asked, so an editor that is a Holder finds what lies above it); the process-wide
    // do-nothing interface when there is none (or no component).
    static Interface& find(Ref<juce::Component> component);
};

// Mixed into a component (the editor shell) whose descendants use its undo interface.
class Holder
{
public:
    virtual ~Holder() = default;

    virtual Interface& getInterface() = 0;
};
} // namespace Kesh::Undo
