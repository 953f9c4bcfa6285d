/*
 * Parses an embedded SVG into a drawable and shows it through a child painter. Both constructors
 * go through load, which keeps the drawable and builds the painter. A new placement needs a new
 * painter, because each painter holds its own copy of the flags.
 */
#include "gui/images/SVGImage.h"

#include "framework/binaries/Registry.h"
#include "gui/utils/Warning.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI
{
SVGPainter::SVGPainter(juce::DrawableComposite* drawableToPaint, int placementToUse)
    : drawable(drawableToPaint), placement(placementToUse)
{
    setInterceptsMouseClicks(false, false);
}

void SVGPainter::paint(juce::Graphics& g)
{
    if (drawable != nullptr)
        drawable->draw(g, 1.0f, transform);
}

void SVGPainter::resized()
{
    const auto content = drawable != nullptr ? drawable->getContentArea() : juce::Rectangle<float>();
    // For a content area of 100 by 50 in bounds of 200 by 200, stretchToFit scales by 2 across and
    // 4 down, while centred scales by 2 both ways.
    if (content.getWidth() > 0.0f && content.getHeight() > 0.0f && ! getLocalBounds().isEmpty())
        transform = juce::RectanglePlacement(placement).getTransformToFit(content, getLocalBounds().toFloat());
    else
        transform = {};
}

SVGImage::SVGImage(const juce::String& fileName, const juce::String& nameSpace)
{
    load({ fileName, nameSpace }, false);
}

SVGImage::SVGImage(const Binaries::Resource& resource)
{
    load(resource, true);
}

// Members are destroyed in reverse order, so the holder and its painter go before the drawable the
// painter points to.
SVGImage::~SVGImage() = default;

void SVGImage::load(const Binaries::Resource& resource, bool warnWhenNotXml)
{
    const auto warn = [&resource] { Helpers::showWarning("Missing Resource: " + resource.fileName); };
    const auto info = Binaries::getInfo(resource);
    if (! Binaries::exists(resource))
    {
        warn();
        return;
    }

    const auto xml = juce::XmlDocument::parse(juce::String::createStringFromData(info.data, info.size));
    if (xml == nullptr)
    {
        if (warnWhenNotXml)
            warn();
        return;
    }

    // XML whose root is not an svg element gives null here, and buildPainter then leaves the
    // holder empty.
    drawable = juce::Drawable::createFromSVG(*xml);
    addAndMakeVisible(holder);
    setInterceptsMouseClicks(false, false);
    setBufferedToImage(true);
    buildPainter();
}

void SVGImage::buildPainter()
{
    holder.setContent(nullptr);
    if (drawable == nullptr)
        return;
    // The cast gives null for a drawable that is not a composite, and the painter then draws
    // nothing.
    holder.setContent(std::make_unique<SVGPainter>(dynamic_cast<juce::DrawableComposite*>(drawable.get()), placement));
}

void SVGImage::setPlacement(int flags)
{
    placement = flags;
    buildPainter();
    repaint();
}

void SVGImage::resized()
{
    Utils::setRelativeBounds(holder, { 0.0f, 0.0f, 1.0f, 1.0f });
}
} // namespace Kesh::GUI
