/*
 * Stacks the click surface on top of the pictures; the display is built from the toggle, which
 * therefore has to be declared first.
 */
#include "gui/buttons/ImageFuncToggle.h"

#include "gui/utils/FillChildren.h"

namespace Kesh::GUI::Buttons
{
ImageFuncToggle::ImageFuncToggle(const CallbackFunc& onClick) : toggle(onClick), display(toggle)
{
    addAndMakeVisible(display);
    addAndMakeVisible(toggle);
}

void ImageFuncToggle::resized()
{
    Utils::fillWithChildren(*this);
}

// No click action is passed, because the binding's constructor installs its own onClick.
ImageToggle::ImageToggle(const Parameters::Connector& connector) : ImageFuncToggle({}), binding(connector, toggle)
{
}
} // namespace Kesh::GUI::Buttons
