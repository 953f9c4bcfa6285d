#pragma once

#include "framework/core/CallbackFunc.h"
#include "gui/buttons/MouseSurface.h"

#include <functional>

namespace Kesh::GUI::Buttons
{
// The invisible mouse surface of every picture button: it draws nothing, tracks the mouse state
// (idle, hover, pressed) and announces each change through its broadcaster, and runs the press,
// click and release callbacks, separately for context-menu clicks (right button or Ctrl). A click
// needs the press and the release inside the surface; dragging out cancels it and dragging back in
// re-arms it. A callback may delete the surface. Message thread only.
class TransparentToggle : public MouseSurface
{
public:
    explicit TransparentToggle(const CallbackFunc& onClick = {});

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    CallbackFunc onClick;
    CallbackFunc onTouch;
    CallbackFunc onRelease;
    // By default the context-menu forms run the ordinary ones.
    CallbackFunc onRightTouch = [this] { onTouch(); };
    CallbackFunc onRightRelease = [this] { onRelease(); };
    CallbackFunc onRightClick = [this] { onClick(); };
    // The on/off value that displays show.
    std::function<bool()> getValue = [] { return false; };
    // Runs the click at the press instead of at the release.
    bool clickOnPress = false;
};
} // namespace Kesh::GUI::Buttons
