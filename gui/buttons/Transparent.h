#pragma once

#include "framework/core/CallbackFunc.h"
#include "gui/buttons/MouseSurface.h"

namespace Kesh::GUI::Buttons
{
// A momentary click area without an on/off value: a press action, and a click action when the
// mouse is released inside it. It draws nothing and makes no difference for context-menu clicks.
// Message thread only.
class Transparent : public MouseSurface
{
public:
    Transparent();

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    CallbackFunc onPress;
    CallbackFunc onClick;
};
} // namespace Kesh::GUI::Buttons
