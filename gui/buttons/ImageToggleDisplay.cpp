/*
 * Maps the toggle's mouse state and value to one of six stacked pictures, made opaque while the
 * others are fully transparent. Each broadcast from the toggle leads to a refresh, which does
 * nothing while the index stays the same. Setting the images rebuilds the stack and applies the
 * index already held, so state changes may come before the pictures.
 */
#include "gui/buttons/ImageToggleDisplay.h"

#include "gui/utils/FillChildren.h"

namespace Kesh::GUI::Buttons
{
namespace
{
constexpr int pictureCount = 6;

// Hovered and on gives 4, pressed and off gives 3; an unknown state falls back to off-normal,
// whatever the value.
int indexFor(int state, bool on)
{
    switch (state)
    {
        case idle: return on ? ImageToggleDisplay::onNormalIndex : ImageToggleDisplay::offNormalIndex;
        case pressed: return on ? ImageToggleDisplay::onDownIndex : ImageToggleDisplay::offDownIndex;
        case hover: return on ? ImageToggleDisplay::onHoverIndex : ImageToggleDisplay::offHoverIndex;
        default: return ImageToggleDisplay::offNormalIndex;
    }
}

void fillFrom(Binaries::Resource& entry, const Binaries::Resource& fallback)
{
    if (entry.fileName.isEmpty())
        entry = fallback;
}
} // namespace

ImageToggleDisplay::ImageToggleDisplay(TransparentToggle& toggleToFollow) : toggle(toggleToFollow)
{
    setInterceptsMouseClicks(false, false);
    toggleListener.callback = [this] { refresh(); };
    toggle.broadcaster.add(toggleListener);
    refresh();
}

// Null for an index outside the list, which is empty until the first setImages.
DynamicImage* ImageToggleDisplay::getPicture(int index) const
{
    return juce::isPositiveAndBelow(index, (int) pictures.size()) ? pictures[(size_t) index].get() : nullptr;
}

void ImageToggleDisplay::refresh()
{
    const auto index = indexFor(toggle.getState(), toggle.getValue());
    if (index == currentIndex)
        return;

    currentIndex = index;
    showCurrent();
    resized();
}

void ImageToggleDisplay::showCurrent()
{
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i] != nullptr)
            pictures[i]->setAlpha((int) i == currentIndex ? 1.0f : 0.0f);
}

void ImageToggleDisplay::setImages(const ImageSet& set)
{
    images = set;
    // The order matters: off-hover copies the on-hover entry just filled. With only the two normal
    // pictures given, hovering an off button therefore shows on-normal.
    fillFrom(images.onHover, images.onNormal);
    fillFrom(images.offHover, images.onHover);
    fillFrom(images.onDown, images.onNormal);
    fillFrom(images.offDown, images.offNormal);

    pictures.resize(pictureCount);
    const std::pair<int, const Binaries::Resource*> order[] = {
        { onDownIndex, &images.onDown },     { offDownIndex, &images.offDown },   { onNormalIndex, &images.onNormal },
        { offNormalIndex, &images.offNormal }, { onHoverIndex, &images.onHover }, { offHoverIndex, &images.offHover },
    };
    for (const auto& [index, resource] : order)
    {
        auto& picture = pictures[(size_t) index];
        // On a repeated setImages this deletes the previous picture, and a JUCE component leaves
        // its parent when destroyed.
        picture = std::make_unique<DynamicImage>(*resource, placement);
        addAndMakeVisible(*picture);
    }

    // New pictures start out opaque and the index may be unchanged, so refresh would return early;
    // the alphas are set directly.
    showCurrent();
    resized();
}

void ImageToggleDisplay::resized()
{
    Utils::fillWithChildren(*this);
}
} // namespace Kesh::GUI::Buttons
