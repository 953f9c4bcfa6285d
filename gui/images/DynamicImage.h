#pragma once

#include "framework/binaries/Resource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Kesh::GUI
{
// An embedded picture of either kind, chosen by the file name's ending: an SVGImage for ".svg" (in
// any case), else an ImageComponent, filling the component. Message thread only.
class DynamicImage : public juce::Component
{
public:
    // An empty file name gives an empty component without a warning; a missing picture warns
    // ("Missing Resource: " for a drawing, "Missing image " for a bitmap).
    DynamicImage(const Binaries::Resource& resource, int placement);
    // The picture of that name in "BinaryData", stretched.
    explicit DynamicImage(const juce::String& fileName);
    ~DynamicImage() override;

    void resized() override;

    int placement = juce::RectanglePlacement::stretchToFit;
    // The SVGImage or ImageComponent; null for an empty name.
    std::unique_ptr<juce::Component> child;
};
} // namespace Kesh::GUI
