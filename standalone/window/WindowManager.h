#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Standalone::WindowManager
{
// Whether the window manager has shown a desktop window: it has mapped the window inside its frame
// and the window is viewable. False for a window without a peer or without an X display. Message
// thread.
bool hasShown(const juce::Component& window);
} // namespace Kesh::GUI::Standalone::WindowManager
