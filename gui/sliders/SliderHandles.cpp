/*
 * Places a handle picture along a track, rerunning resized() from the listener when the parameter
 * changes, so new values and new sizes take one path.
 */
#include "gui/sliders/SliderHandles.h"

#include "plugin/editor/Utils.h"

namespace Kesh::GUI
{
VerticalSliderHandle::VerticalSliderHandle(const Parameters::Connector& connectorToUse, const Binaries::Resource& picture)
    : connector(connectorToUse),
      image(picture, juce::RectanglePlacement::stretchToFit),
      listener(connector, [this] { resized(); }, true)
{
    setInterceptsMouseClicks(false, false);
    addAndMakeVisible(image);
}

void VerticalSliderHandle::resized()
{
    const auto value = connector.getValue();
    // The handle travels over what its own height leaves free: at 0.1 and a value of 0.25 its top
    // is 0.9 * 0.75 = 0.675.
    Utils::setRelativeBounds(image, { 0.0f, (1.0f - handleSize) * (1.0f - value), 1.0f, handleSize });
}

HorizontalSliderHandle::HorizontalSliderHandle(const Parameters::Connector& connectorToUse, const Binaries::Resource& picture)
    : connector(connectorToUse),
      slider(connector),
      image(picture, juce::RectanglePlacement::stretchToFit),
      listener(connector, [this] { resized(); }, true)
{
    addAndMakeVisible(image);
    // Added last, so it lies in front of the picture and gets the mouse.
    addAndMakeVisible(slider);
}

void HorizontalSliderHandle::resized()
{
    slider.setBounds(getLocalBounds());
    const auto value = connector.getValue();
    Utils::setRelativeBounds(image, { (1.0f - handleSize) * value, 0.0f, handleSize, 1.0f });
}
} // namespace Kesh::GUI
