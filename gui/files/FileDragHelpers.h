#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/core/Ref.h"
#include "gui/files/FileDragger.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::FileDragHelpers
{
// The standard wiring of a drop target (a component that is also a FileDragger): it repaints
// when a drag enters or leaves, and a drop runs `onDrop`, which reads the dragger's files. A
// component that is no FileDragger is left alone. Message thread only.
void initDefault(Kesh::Ref<juce::Component> target, const CallbackFunc& onDrop);

// The first of the dragged files; a file with an empty path when there is none.
juce::File getFirstFile(const FileDragger& dragger);
} // namespace Kesh::GUI::FileDragHelpers
