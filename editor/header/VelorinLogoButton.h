#pragma once

#include "editor/controls/ProductButtons.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// The product logo at the left of the header: the same picture whatever the mouse does, and a
// click does nothing. Message thread only.
class VelorinLogoButton : public CallbackButton
{
public:
    VelorinLogoButton();
};
} // namespace Kesh::GUI::Plugins::VelorinArp
