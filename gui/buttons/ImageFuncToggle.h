#pragma once

#include "gui/buttons/ImageToggleDisplay.h"
#include "gui/buttons/ParamToggleConnector.h"

namespace Kesh::GUI::Buttons
{
// A picture button with any click action: the pictures under the invisible surface. Message
// thread only.
class ImageFuncToggle : public juce::Component
{
public:
    explicit ImageFuncToggle(const CallbackFunc& onClick);

    void resized() override;

    TransparentToggle toggle;
    ImageToggleDisplay display;
};

// A picture button bound to a bool parameter; the owner gives the pictures with setImages on the
// display. Message thread only.
class ImageToggle : public ImageFuncToggle
{
public:
    explicit ImageToggle(const Parameters::Connector& connector);

private:
    ParamToggleConnector binding;
};
} // namespace Kesh::GUI::Buttons
