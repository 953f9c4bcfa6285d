/*
 * Hands each mouse press to the holder, which opens the menu or closes one already open.
 */
#include "gui/menus/DropDownButton.h"

namespace Kesh::GUI::DropDownMenu
{
Button::Button(const Parameters::Connector& connectorToUse) : connector(connectorToUse)
{
}

void Button::mouseDown(const juce::MouseEvent&)
{
    holder.show(connector, {});
}
} // namespace Kesh::GUI::DropDownMenu
