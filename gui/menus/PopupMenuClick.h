#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// Whether a press asks for a context menu: the right button, or Ctrl with any button (the
// framework's own test knows only the right button on Linux).
inline bool isPopupMenuClick(const juce::ModifierKeys& mods)
{
    return mods.isRightButtonDown() || mods.isCtrlDown();
}

inline bool isPopupMenuClick(const juce::MouseEvent& e)
{
    return isPopupMenuClick(e.mods);
}
} // namespace Kesh::GUI
