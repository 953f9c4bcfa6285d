#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keys for the host: a plug-in editor lives in an X window of its own inside the host's window,
// and once it has the keyboard focus (after a click) the X server sends it every key, so the
// host's own shortcuts (Space for its transport) would never fire. The presses nothing in the
// editor uses are therefore sent on to the window the editor's window sits in, as they came from
// the server, and so are their releases. Hosts that embed X11 editors take key events sent there
// as their own (GTK hosts pass them to the top-level window's key handling).
//
// Only real key events travel: one that a host sent to the editor (passing on keys it had itself)
// is never sent back, so a host that does both cannot start a loop.
//
// Message thread only (the thread that reads JUCE's X events).
namespace Kesh::Audio::Plugin::HostKeys
{
// Starts keeping the key event JUCE is handling, so that passOn can send it on. Call it once the
// editor has a window; calling it again does nothing. Without an X display it does nothing.
void watch();

// Sends the key press JUCE is handling now to the window that `editor`'s window is embedded in,
// and its release there when it comes. True when it was sent; false when there is no such press
// (not a real key event of this window, or watch was not called before it arrived) or the window
// is not embedded (its parent is the root window).
bool passOn(const juce::Component& editor);
} // namespace Kesh::Audio::Plugin::HostKeys
