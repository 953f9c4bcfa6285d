/*
 * Keeps rendered images in a vector ordered by use and draws from its last place. A hit is rotated
 * to the back, a miss is rendered and appended, and a full cache first drops its front entry.
 */
#include "editor/pianoroll/NoteImageCache.h"

#include <algorithm>

namespace Kesh::GUI::Plugins::VelorinArp
{
bool NoteImageCache::Look::operator==(const Look& other) const
{
    return width == other.width && height == other.height && fill == other.fill && outline == other.outline
        && cornerRadius == other.cornerRadius && scale == other.scale;
}

void NoteImageCache::draw(juce::Graphics& g, const Look& look, const std::function<void(juce::Graphics&)>& render)
{
    if (look.width <= 0 || look.height <= 0)
        return;

    auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.look == look; });
    if (found == entries.end())
    {
        if (entries.size() >= capacity)
            entries.erase(entries.begin());
        // Cleared to transparent, so the corners outside the rounded shape stay see-through.
        juce::Image image(juce::Image::ARGB, look.width, look.height, true);
        {
            juce::Graphics imageGraphics(image);
            imageGraphics.addTransform(juce::AffineTransform::scale(look.scale));
            render(imageGraphics);
        }
        entries.push_back({ look, image });
    }
    else if (found != entries.end() - 1)
        std::rotate(found, found + 1, entries.end());

    // Both paths leave the wanted entry at the back. The inverse scale brings 60 pixels at scale
    // 1.5 back to 40 logical ones.
    g.drawImageTransformed(entries.back().image, juce::AffineTransform::scale(1.0f / look.scale));
}
} // namespace Kesh::GUI::Plugins::VelorinArp
