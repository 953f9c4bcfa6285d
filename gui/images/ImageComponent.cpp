/*
 * Turns embedded bytes into a cached image and paints it. Both public constructors first run the
 * private one, which switches mouse clicks off, then look the bytes up and decode them; painting
 * afterwards reads only the image and the placement flags.
 */
#include "gui/images/ImageComponent.h"

#include "framework/binaries/Registry.h"
#include "gui/utils/Warning.h"

namespace Kesh::GUI
{
namespace
{
juce::Image decode(const Binaries::BinaryInfo& info)
{
    // A resource without bytes gives an invalid image, which drawImage skips.
    if (info.data == nullptr || info.size <= 0)
        return {};
    return juce::ImageCache::getFromMemory(info.data, info.size);
}

void warnMissing(const juce::String& fileName)
{
    Helpers::showWarning("Missing image " + fileName);
}
} // namespace

ImageComponent::ImageComponent()
{
    setInterceptsMouseClicks(false, false);
}

ImageComponent::ImageComponent(const juce::String& fileName) : ImageComponent()
{
    image = decode(Binaries::getResource(fileName));
    if (! image.isValid())
        warnMissing(fileName);
    repaint();
}

ImageComponent::ImageComponent(const Binaries::Resource& resource) : ImageComponent()
{
    if (Binaries::exists(resource))
        image = decode(Binaries::getInfo(resource));
    else
        warnMissing(resource.fileName);
    repaint();
}

void ImageComponent::paint(juce::Graphics& g)
{
    if (getAlpha() <= 0.0f)
        return;
    // drawImage uses the context's current opacity, so it is set to full first.
    g.setOpacity(1.0f);
    g.drawImage(image, getLocalBounds().toFloat(), juce::RectanglePlacement(placement));
}

void ImageComponent::resized()
{
    repaint();
}
} // namespace Kesh::GUI
