/*
 * Builds two faders from layered parts that share one parameter connector, and places the layers
 * by scheme element names. In the vertical one the visible handle and the part that takes the
 * mouse are separate components, which meet only through that connector.
 */
#include "editor/controls/ArpSliders.h"

#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
ArpHorizontalSlider::ArpHorizontalSlider(const LabelledConnector& connectorToUse)
    : connector(connectorToUse),
      back("HorizSliderBack.svg", Binaries::Namespaces::binaryData),
      handle(connector.connector, { "HorizSliderHandle.svg" })
{
    handle.handleSize = 0.1f;
    addAndMakeVisible(back);
    addAndMakeVisible(handle);
}

void ArpHorizontalSlider::resized()
{
    placeElement(back, "SliderBack");
    placeElement(handle, "SliderHandle");
}

ArpSlider::ArpSlider(const Parameters::Connector& connectorToUse, Audio::LevelMeterSource& level)
    : connector(connectorToUse),
      back("ArpSliderBack.svg", Binaries::Namespaces::binaryData),
      meter(level),
      handle(connector, { "ArpSliderHandle.svg" }),
      slider(connector)
{
    handle.handleSize = 0.1f;
    // Clicks pass through the picture, so a press on the handle drags just like one beside it.
    handle.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(back);
    addAndMakeVisible(meter);
    addAndMakeVisible(handle);
    // Added last and laid over the full area, so it receives the mouse before the meter and the
    // track.
    addAndMakeVisible(slider);
}

void ArpSlider::resized()
{
    placeElement(back, "ArpSliderBack");
    placeElement(meter, "ArpSliderMeter");
    placeElement(handle, "ArpSliderHandle");
    Utils::setRelativeBounds(slider, { 0.0f, 0.0f, 1.0f, 1.0f });
}
} // namespace Kesh::GUI::Plugins::VelorinArp
