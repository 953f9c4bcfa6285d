/*
 * Answers the editor shell's sizing questions with constants; every getter is virtual, so a
 * derived screen can change one rule and keep the rest.
 */
#include "plugin/params/Screen.h"

namespace Kesh::Presets
{
bool Screen::isResizable() const
{
    return true;
}

bool Screen::hasFixedAspectRatio() const
{
    return true;
}

bool Screen::hasSizeLimits() const
{
    return true;
}

bool Screen::drawsResizeCorner() const
{
    return true;
}

Dimensions<int> Screen::getDefaultSize() const
{
    return { 800, 600 };
}

Dimensions<int> Screen::getMinimumSize() const
{
    // The virtual call makes the minimum follow an overridden default: 800 x 600 gives 400 x 300.
    const auto size = getDefaultSize();
    return { size.width / 2, size.height / 2 };
}

Dimensions<int> Screen::getMaximumSize() const
{
    return { 4096, 4096 };
}
} // namespace Kesh::Presets
