#pragma once

#include "framework/binaries/Resource.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI
{
// An embedded bitmap (PNG) drawn over the component with its placement flags (64 stretches, any
// other value keeps the picture's aspect ratio). Decoded through JUCE's image cache, so components
// showing one picture share it. It takes no clicks. Message thread only.
class ImageComponent : public juce::Component, public juce::SettableTooltipClient
{
public:
    // The picture of that name in "BinaryData". A file that is missing or does not decode shows
    // the warning "Missing image " + name and leaves the component empty.
    explicit ImageComponent(const juce::String& fileName);
    // DynamicImage's form: a missing resource shows the warning, data that does not decode
    // leaves the component empty without one.
    explicit ImageComponent(const Binaries::Resource& resource);

    // Nothing while the component's alpha is 0.
    void paint(juce::Graphics& g) override;
    void resized() override;

    int placement = juce::RectanglePlacement::stretchToFit;
    // Invalid when nothing was loaded.
    juce::Image image;

private:
    ImageComponent();
};
} // namespace Kesh::GUI
