/*
 * Passes itself to the binding, which installs the callbacks and the value getter.
 */
#include "gui/buttons/ParamTransparentToggle.h"

namespace Kesh::GUI::Buttons
{
ParamTransparentToggle::ParamTransparentToggle(const Parameters::Connector& connector) : binding(connector, *this)
{
}
} // namespace Kesh::GUI::Buttons
