#pragma once

#include "framework/binaries/Resource.h"
#include "framework/parameters/Listener.h"
#include "gui/images/DynamicImage.h"
#include "gui/sliders/TransparentSlider.h"

namespace Kesh::GUI
{
// A knob picture turned with its parameter: from the start angle at 0 to the end angle at 1 (in
// degrees, clockwise), about its centre. It follows the parameter by polling and takes no clicks.
// Message thread only.
class RotaryKnobDisplay : public juce::Component
{
public:
    RotaryKnobDisplay(const Parameters::Connector& connector, const Binaries::Resource& image, float startAngle,
                      float endAngle);

    void resized() override;

private:
    Parameters::Connector connector;
    DynamicImage image;
    const float startAngle;
    const float endAngle;
    Parameters::Listener paramListener;
};

// The product's knobs turn through 240 degrees: upright at mid-range.
constexpr float knobStartAngle = -120.0f;
constexpr float knobEndAngle = 120.0f;

// A rotary control: the invisible slider under the turning picture. Message thread only.
class RotaryKnob : public juce::Component
{
public:
    RotaryKnob(const Parameters::Connector& connector, const Binaries::Resource& image,
               float startAngle = knobStartAngle, float endAngle = knobEndAngle);

    void resized() override;

    TransparentSlider slider;
    RotaryKnobDisplay display;
};

// A knob over a still background picture (a dial under its pointer). Message thread only.
class KnobWithBackground : public juce::Component
{
public:
    KnobWithBackground(const Parameters::Connector& connector, const Binaries::Resource& background,
                       const Binaries::Resource& knob);

    void resized() override;

    DynamicImage background;
    RotaryKnob knob;
};
} // namespace Kesh::GUI
