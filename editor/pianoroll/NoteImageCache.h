#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Kesh::GUI::Plugins::VelorinArp
{
// Rendered note boxes, shared by the boxes that look alike (same size, colours and corners; most
// notes of a pattern are one grid cell long and keep the default velocity). A box then costs one
// image copy instead of a filled and an outlined rounded rectangle, which keeps a full repaint of a
// busy piano roll cheap in software rendering. Holds the most recently used looks only. Message
// thread only.
class NoteImageCache
{
public:
    struct Look
    {
        // In physical pixels.
        int width = 0;
        int height = 0;
        juce::uint32 fill = 0;
        juce::uint32 outline = 0;
        float cornerRadius = 0.0f;
        float scale = 1.0f;

        bool operator==(const Look& other) const;
    };

    // Draws the box of that look at the origin of `g` (in logical pixels, `look.scale` physical
    // pixels each), rendering it with `render` the first time the look is asked for.
    void draw(juce::Graphics& g, const Look& look, const std::function<void(juce::Graphics&)>& render);

    // Enough for every velocity in several sizes and states; an editor draws far fewer looks.
    static constexpr std::size_t capacity = 64;

private:
    struct Entry
    {
        Look look;
        juce::Image image;
    };

    // Most recently used last.
    std::vector<Entry> entries;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
