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

    // Runs the update of the container found for the component, once; nothing for a component
    // without a parent (one that is not part of an editor yet).
    static void updateNearest(Ref<juce::Component> component);
};

namespace Helpers
{
// The one call that ends a direct edit of the model: first the nearest container's update (so the
// snapshot holds what the edit changed), then one undo step named `undoName` on the interface found
// for the component (begin, mark changed, end). Without a container nothing is updated; without an
// undo holder above the component nothing is recorded.
void commitEdit(Ref<juce::Component> component, const juce::String& undoName);
} // namespace Helpers
} // namespace Kesh::GUI
