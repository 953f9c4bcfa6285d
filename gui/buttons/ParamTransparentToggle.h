#pragma once

#include "gui/buttons/ParamToggleConnector.h"

namespace Kesh::GUI::Buttons
{
// An invisible toggle surface bound to a bool parameter, for controls that draw themselves.
// Message thread only.
class ParamTransparentToggle : public TransparentToggle
{
public:
    explicit ParamTransparentToggle(const Parameters::Connector& connector);

private:
    ParamToggleConnector binding;
};
} // namespace Kesh::GUI::Buttons
