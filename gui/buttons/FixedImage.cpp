/*
 * Lays an invisible click surface over one picture; the picture takes no mouse clicks, so the
 * surface gets them all.
 */
#include "gui/buttons/FixedImage.h"

#include "gui/utils/FillChildren.h"

namespace Kesh::GUI::Buttons
{
FixedImage::FixedImage(const juce::String& imageName, const CallbackFunc& onClick) : image(imageName), toggle(onClick)
{
    addAndMakeVisible(image);
    addAndMakeVisible(toggle);
}

void FixedImage::resized()
{
    Utils::fillWithChildren(*this);
}
} // namespace Kesh::GUI::Buttons
