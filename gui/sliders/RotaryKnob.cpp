/*
 * Draws a knob by rotating a picture and takes its input from an invisible slider bound to the
 * same parameter. The two halves don't call each other: the slider writes the parameter. The
 * display's listener then sees the change and runs resized(), which lays out and turns the picture
 * again.
 */
#include "gui/sliders/RotaryKnob.h"

#include "gui/utils/FillChildren.h"

namespace Kesh::GUI
{
RotaryKnobDisplay::RotaryKnobDisplay(const Parameters::Connector& connectorToUse, const Binaries::Resource& picture,
                                     float start, float end)
    : connector(connectorToUse),
      image(picture, juce::RectanglePlacement::centred),
      startAngle(start),
      endAngle(end),
      paramListener(connector, [this] { resized(); }, true)
{
    setInterceptsMouseClicks(false, false);
    addAndMakeVisible(image);
}

void RotaryKnobDisplay::resized()
{
    Utils::fillWithChildren(*this);

    const auto bounds = image.getBounds();
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    // With the default angles, a value of 0.25 gives -120 + 240 * 0.25 = -60 degrees, and 0.5
    // gives 0.
    const auto degrees = startAngle + (endAngle - startAngle) * connector.getValue();
    const auto centre = bounds.toFloat().getCentre();
    // The turn is added to the transform the image holds after the fill, not put in its place.
    image.setTransform(image.getTransform().rotated(juce::degreesToRadians(degrees), centre.x, centre.y));
}

RotaryKnob::RotaryKnob(const Parameters::Connector& connector, const Binaries::Resource& image, float startAngle,
                       float endAngle)
    : slider(connector), display(connector, image, startAngle, endAngle)
{
    addAndMakeVisible(slider);
    // The display lies in front, which works because it lets clicks through to the slider.
    addAndMakeVisible(display);
}

void RotaryKnob::resized()
{
    Utils::fillWithChildren(*this);
}

KnobWithBackground::KnobWithBackground(const Parameters::Connector& connector, const Binaries::Resource& backgroundImage,
                                       const Binaries::Resource& knobImage)
    : background(backgroundImage, juce::RectanglePlacement::stretchToFit), knob(connector, knobImage)
{
    addAndMakeVisible(background);
    addAndMakeVisible(knob);
}

void KnobWithBackground::resized()
{
    Utils::fillWithChildren(*this);
}
} // namespace Kesh::GUI
