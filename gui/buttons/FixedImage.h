#pragma once

#include "gui/buttons/TransparentToggle.h"
#include "gui/images/DynamicImage.h"

namespace Kesh::GUI::Buttons
{
// One picture that runs an action when clicked (a logo, a link). Message thread only.
class FixedImage : public juce::Component
{
public:
    FixedImage(const juce::String& imageName, const CallbackFunc& onClick);

    void resized() override;

    DynamicImage image;
    TransparentToggle toggle;
};
} // namespace Kesh::GUI::Buttons
