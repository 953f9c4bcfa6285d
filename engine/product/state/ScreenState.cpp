/*
 * Fixes the editor's default size and turns off the drawn resize corner.
 */
#include "engine/product/state/ScreenState.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
Dimensions<int> ScreenState::getDefaultSize() const
{
    return { 500, 500 };
}

bool ScreenState::drawsResizeCorner() const
{
    return false;
}
} // namespace Kesh::Audio::Plugins::VelorinArp
