#pragma once

#include "framework/core/CallbackFunc.h"
#include "framework/core/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Callbacks
{
// A callback that runs `f` only while the component still exists; once it is deleted, running the
// callback does nothing. Copies share the component's weak reference. Use it for everything a
// component posts for later (callAsync, timers, dialogs). Message thread only.
CallbackFunc getSafeFunc(Kesh::Ref<juce::Component> component, const CallbackFunc& f);
} // namespace Kesh::GUI::Callbacks
