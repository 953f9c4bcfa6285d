#pragma once

#include "gui/scheme/Scheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Plain areas painted in a named scheme colour (backgrounds, overlays, frames). They take no
// clicks. Message thread only.
namespace Kesh::GUI::Generic
{
class SolidFill : public juce::Component
{
public:
    explicit SolidFill(const juce::String& colourName);

    // The scheme colour of `colourName`; `fixedColour` when the name is empty.
    void paint(juce::Graphics& g) override;

    juce::Colour fixedColour;
    juce::String colourName;
    AssetScheme::Scheme scheme;
};

class SolidFillStroke : public juce::Component
{
public:
    // The frame's own colour, fixed where the layout gives none.
    static constexpr juce::uint32 strokeColour = 0xff323262;

    explicit SolidFillStroke(const juce::String& colourName);

    // Fills with the scheme colour of `colourName`, then draws a 2-pixel frame in strokeColour.
    void paint(juce::Graphics& g) override;

    juce::String colourName;
    AssetScheme::Scheme scheme;
};
} // namespace Kesh::GUI::Generic
