/*
 * Shows a resource through one child, an SVG or a bitmap component chosen by the file name's
 * extension.
 */
#include "gui/images/DynamicImage.h"

#include "gui/images/ImageComponent.h"
#include "gui/images/SVGImage.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI
{
DynamicImage::DynamicImage(const Binaries::Resource& resource, int flags)
{
    setInterceptsMouseClicks(false, false);
    // An empty name leaves the child null, which is why resized checks for it.
    if (resource.fileName.isEmpty())
        return;

    // The case is ignored, so "logo.SVG" matches too; any other extension, or none, is treated as
    // a bitmap.
    if (resource.fileName.endsWithIgnoreCase(".svg"))
    {
        auto svg = std::make_unique<SVGImage>(resource);
        svg->setPlacement(flags);
        child = std::move(svg);
    }
    else
    {
        auto bitmap = std::make_unique<ImageComponent>(resource);
        bitmap->placement = flags;
        child = std::move(bitmap);
    }

    placement = flags;
    child->repaint();
    addAndMakeVisible(*child);
}

DynamicImage::DynamicImage(const juce::String& fileName) : DynamicImage(Binaries::Resource { fileName }, 64)
{
}

DynamicImage::~DynamicImage() = default;

void DynamicImage::resized()
{
    if (child != nullptr)
        Utils::setRelativeBounds(*child, { 0.0f, 0.0f, 1.0f, 1.0f });
}
} // namespace Kesh::GUI
