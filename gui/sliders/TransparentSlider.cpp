/*
 * Connects the slider base to a parameter in both directions. Outward, the base's mouse handling
 * calls sendValue; inward, the listener moves the slider to the parameter's value. JUCE's drag
 * start and drag end callbacks frame the outward traffic with startGesture and endGesture, which
 * share gestureActive and undo.
 */
#include "gui/sliders/TransparentSlider.h"

#include <utility>

namespace Kesh::GUI
{
TransparentSlider::TransparentSlider(const Parameters::Connector& connectorToUse, const CallbackFunc& onChangeToUse)
    : TransparentSliderBase(onChangeToUse),
      connector(connectorToUse),
      listener(connector,
               [this] {
                   // Silent, so that following the parameter isn't reported as a change made by
                   // the slider.
                   setValue(getParamValue(), juce::dontSendNotification);
                   onChange();
               },
               true),
      undoSource(*this)
{
    sendValue = [this](float value) {
        connector.setValueNotifyingHost(value);
        // Parameters that aren't the host's have no transaction, so undo stays null for them.
        if (gestureActive && undo != nullptr)
            undo->markChanged();
    };
    onDragStart = [this] { startGesture(); };
    onDragEnd = [this] { endGesture(); };
}

TransparentSlider::~TransparentSlider()
{
    // The slider base ends its own drag when it is destroyed, after this object is gone.
    onDragStart = nullptr;
    onDragEnd = nullptr;
    endGesture();
}

void TransparentSlider::startGesture()
{
    gestureActive = true;
    connector.beginGesture();
    if (! connector.isHostParameter())
        return;

    undo = &Undo::Interface::find(undoSource);
    undo->beginTransaction();
}

void TransparentSlider::endGesture()
{
    if (! gestureActive)
        return;

    // Cleared first, so a second end, such as the destructor's after a release, does nothing.
    gestureActive = false;
    connector.endGesture();
    if (undo == nullptr)
        return;

    auto* open = std::exchange(undo, nullptr);
    open->endTransaction(connector.getName());
}

float TransparentSlider::getParamValue() const
{
    return connector.getValue();
}

void TransparentSlider::resetToDefault()
{
    connector.setValueNotifyingHost(connector.getDefaultValue());
}

Parameters::Connector TransparentSlider::getConnector() const
{
    return connector;
}

TransparentSliderHorizontal::TransparentSliderHorizontal(const Parameters::Connector& connector, const CallbackFunc& onChange)
    : TransparentSlider(connector, onChange)
{
    // Replaces the vertical style set by the base constructor.
    setSliderStyle(RotaryHorizontalDrag);
}
} // namespace Kesh::GUI
