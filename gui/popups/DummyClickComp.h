#pragma once

#include "framework/core/CallbackFunc.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// The backdrop laid under a popup across its whole container: it dims what lies behind (or, fully
// transparent, only catches clicks) and reports a press. Message thread only.
class DummyClickComp : public juce::Component
{
public:
    explicit DummyClickComp(const CallbackFunc& onClickToUse);

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;

    juce::Colour colour { 0x80000000 };
    CallbackFunc onClick;
};
} // namespace Kesh::GUI
