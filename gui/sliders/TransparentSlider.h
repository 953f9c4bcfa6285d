#pragma once

#include "framework/parameters/Connector.h"
#include "framework/parameters/Listener.h"
#include "framework/undo/Interface.h"
#include "gui/sliders/ParamComp.h"
#include "gui/sliders/TransparentSliderBase.h"

namespace Kesh::GUI
{
// The invisible slider bound to a parameter. A press, its drag and its release form one host
// gesture; for a host parameter they also form one undo transaction named after the parameter,
// recorded on the undo interface found at the press (so a slider destroyed mid-drag, or released
// with context-menu modifiers, still closes it). It follows the parameter by polling it. Message
// thread only.
class TransparentSlider : public TransparentSliderBase, public Utils::ParamComp
{
public:
    explicit TransparentSlider(const Parameters::Connector& connector, const CallbackFunc& onChange = {});
    ~TransparentSlider() override;

    float getParamValue() const override;
    void resetToDefault() override;
    Parameters::Connector getConnector() const override;

    bool isGestureActive() const { return gestureActive; }

private:
    void startGesture();
    void endGesture();

    Parameters::Connector connector;
    Parameters::Listener listener;
    bool gestureActive = false;
    juce::Component& undoSource;
    // The interface the open transaction was begun on; null outside a gesture.
    Undo::Interface* undo = nullptr;
};

// The same, dragged sideways.
class TransparentSliderHorizontal : public TransparentSlider
{
public:
    explicit TransparentSliderHorizontal(const Parameters::Connector& connector, const CallbackFunc& onChange = {});
};
} // namespace Kesh::GUI
