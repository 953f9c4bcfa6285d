#pragma once

#include "framework/parameters/Connector.h"
#include "gui/popups/PopupComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Labels
{
class ParamValue;
}

namespace Kesh::GUI::ToolTips
{
// The value bubble of a control: shown above the control while it is pressed (a context-menu
// click shows none), removed at the release unless its typing field is open. A double-click opens
// the typing field; on touch input a double tap resets the parameter and a long press opens the
// typing field. The bubble comes from the nearest ToolTips::Holder above the control and shows
// through a popup over the editor. The label listens to the control's mouse events; it must not
// outlive the control. Message thread only.
class Label : public juce::MouseListener
{
public:
    Label(juce::Component& control, const Parameters::Connector& connector);
    ~Label() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    void showTextEditor();
    juce::Component* getBubble() const { return popup.getContent(); }

    // Placing the bubble is left to the control's parent (its resized runs instead).
    bool placedByParent = false;
    juce::Component& control;
    // The label's own place for the bubble, used instead of the holder's when it has a size.
    juce::Rectangle<float> area;

private:
    void showValueLabel();
    Labels::ParamValue* getValueText() const;
    bool isTyping() const;
    bool isTouch(const juce::MouseEvent& e) const;

    Parameters::Connector connector;
    PopupComp popup;

    JUCE_DECLARE_WEAK_REFERENCEABLE(Label)
};
} // namespace Kesh::GUI::ToolTips
