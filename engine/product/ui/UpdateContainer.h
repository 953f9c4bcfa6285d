#pragma once

#include "framework/core/Ref.h"

#include <juce_core/juce_core.h>

namespace juce
{
class Component;
}

// The editor's update step and the commit of an edit, as the engine's editor-facing parameters and
// the pattern clipboard use them. Kept below the GUI layer so that the engine can commit edits
// without knowing the editor; the editor implements the container. Message thread only.
namespace Kesh::GUI
{
// Mixed into a component that refreshes the model after an edit (the product editor rebuilds the
// playback slots there).
class UpdateContainer
{
public:
    virtual ~UpdateContainer() = default;

    virtual void update() {}

    // The component itself or its nearest ancestor that is a container; null when there is none.
    static UpdateContainer* find(Ref<juce::Component> component);
};

namespace Helpers
{
// Runs the nearest container's update, then records the edit `undoName` on the undo interface found
// for the component (begin, mark changed, end). Without a container nothing is updated; without an
// undo holder nothing is recorded.
void commitEdit(Ref<juce::Component> component, const juce::String& undoName);
} // namespace Helpers
} // namespace Kesh::GUI
