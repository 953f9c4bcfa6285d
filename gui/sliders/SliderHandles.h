#pragma once

#include "framework/binaries/Resource.h"
#include "framework/parameters/Listener.h"
#include "gui/images/DynamicImage.h"
#include "gui/sliders/TransparentSlider.h"

namespace Kesh::GUI
{
// A handle picture that rides up a vertical track with its parameter: at the bottom for 0, at the
// top for 1. It takes no clicks: its owner lays a TransparentSlider on the same parameter over it.
// Message thread only.
class VerticalSliderHandle : public juce::Component
{
public:
    VerticalSliderHandle(const Parameters::Connector& connector, const Binaries::Resource& image);

    void resized() override;

    // The handle's height as a share of the component's.
    float handleSize = 0.1f;

private:
    Parameters::Connector connector;
    DynamicImage image;
    Parameters::Listener listener;
};

// A handle picture that rides along a horizontal track (left for 0, right for 1), with its own
// sideways slider over the whole component. Message thread only.
class HorizontalSliderHandle : public juce::Component
{
public:
    HorizontalSliderHandle(const Parameters::Connector& connector, const Binaries::Resource& image);

    void resized() override;

    // The handle's width as a share of the component's.
    float handleSize = 0.1f;

private:
    Parameters::Connector connector;

public:
    TransparentSliderHorizontal slider;

private:
    DynamicImage image;
    Parameters::Listener listener;
};
} // namespace Kesh::GUI
