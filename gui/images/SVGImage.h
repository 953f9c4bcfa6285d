#pragma once

#include "framework/binaries/Resource.h"
#include "plugin/editor/OptionalComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Kesh::GUI
{
// Draws an SVG drawing fitted into its bounds with the placement flags.
class SVGPainter : public juce::Component
{
public:
    SVGPainter(juce::DrawableComposite* drawable, int placement);

    void paint(juce::Graphics& g) override;
    // Fits the drawing's content area into the bounds; identity while either has no size.
    void resized() override;

    juce::DrawableComposite* drawable;
    int placement;
    juce::AffineTransform transform;
};

// An embedded SVG drawing (64 stretches it over the component, other flags keep its aspect ratio),
// drawn by a painter that fills the component and buffered to an image. It takes no clicks once
// loaded. Message thread only.
class SVGImage : public juce::Component
{
public:
    // No data shows the warning "Missing Resource: " + name; data that is not XML leaves the
    // component empty silently.
    SVGImage(const juce::String& fileName, const juce::String& nameSpace);
    // DynamicImage's form: a resource that does not exist and one that is not XML both show the
    // warning.
    explicit SVGImage(const Binaries::Resource& resource);
    ~SVGImage() override;

    void resized() override;

    // Draws with other flags from now on.
    void setPlacement(int flags);

    int placement = juce::RectanglePlacement::stretchToFit;
    // Null when nothing was loaded.
    std::unique_ptr<juce::Drawable> drawable;
    OptionalComp holder;

private:
    void load(const Binaries::Resource& resource, bool warnWhenNotXml);
    void buildPainter();
};
} // namespace Kesh::GUI
