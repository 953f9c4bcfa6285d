#pragma once

#include "plugin/params/Screen.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
// The product editor's screen record: a square editor, 500 x 500 by default (so at least
// 250 x 250), with no drawn resize corner.
class ScreenState : public Presets::Screen
{
public:
    Dimensions<int> getDefaultSize() const override;
    bool drawsResizeCorner() const override;
};
} // namespace Kesh::Audio::Plugins::VelorinArp
