#pragma once

#include "framework/parameters/Connector.h"
#include "gui/menus/DropDownMenu.h"

namespace Kesh::GUI::DropDownMenu
{
// An invisible click area that opens the menu of a parameter's choices (and closes it on the next
// click); the widget that owns it draws the value underneath. Message thread only.
class Button : public juce::Component
{
public:
    explicit Button(const Parameters::Connector& connector);

    void mouseDown(const juce::MouseEvent& e) override;

    bool isMenuOpen() const { return holder.isOpen(); }

private:
    Parameters::Connector connector;
    Holder holder { this };
};
} // namespace Kesh::GUI::DropDownMenu
