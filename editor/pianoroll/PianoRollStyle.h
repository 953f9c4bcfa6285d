#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the pattern editor's notes that is fixed in the program rather than in the scheme.
// Message thread only.
namespace Kesh::GUI::Plugins::VelorinArp::Style
{
// ARGB; the fills get the note's alpha (below) in place of their own.
inline const juce::Colour noteFill { 0xffb4328c };
inline const juce::Colour noteFillHovered { 0xffe682e6 };
inline const juce::Colour playingHighlight { 0xffffffff };
inline const juce::Colour noteOutline { 0xffb4b4b4 };
inline const juce::Colour noteOutlineSelected { 0xffffffff };
// The outline of the pitch map's boxes.
inline const juce::Colour pitchBoxOutline { 0xff785078 };

// Pixels of a note box's ends that resize the pulse.
constexpr int handleWidth = 6;

// A note's opacity: velocity 0 still shows faintly, velocity 1 is opaque.
inline float noteAlpha(float velocity)
{
    return velocity * 0.8f + 0.2f;
}

// The outline of a rounded rectangle, centred on its edge, as juce::Graphics::drawRoundedRectangle
// draws it, but filled as a ring: stroking the path costs several times as much, and the grid and
// the notes draw hundreds of these on every repaint.
void drawOutline(juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float thickness);

// The corner radius of note boxes, grid cells and pitch boxes: 0.005 of the editor's width.
float cornerRadius(const juce::Component& component);
} // namespace Kesh::GUI::Plugins::VelorinArp::Style
