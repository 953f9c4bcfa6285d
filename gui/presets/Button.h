#pragma once

#include "gui/buttons/Transparent.h"
#include "gui/menus/DropDownMenu.h"
#include "gui/presets/Name.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::PresetControls
{
// The preset's name; a click on it opens the preset menu, a click while that menu is open closes
// it. Works for any preset class; the preset must outlive the button. Message thread only.
class Button : public Widget
{
public:
    explicit Button(Presets::Base& preset);

    virtual juce::PopupMenu createMenu();

    void resized() override;

    Presets::Base& preset;
    Name name;
    Buttons::Transparent clickArea;
    DropDownMenu::Holder menuHolder { this };
};
} // namespace Kesh::GUI::PresetControls
