#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/ProductButtons.h"
#include "engine/product/state/State.h"
#include "gui/images/ImageComponent.h"
#include "gui/labels/ParamValue.h"
#include "gui/menus/DropDownButton.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The retrigger toggle and the selector of "Quantize", the note value on whose grid pattern
// switches take effect: a value over a screen picture, with the menu of choices on top of both.
// Message thread only; the State must outlive it.
class RetriggerWidget : public Widget
{
public:
    explicit RetriggerWidget(Audio::Plugins::VelorinArp::State& state);
    ~RetriggerWidget() override;

    void resized() override;

    Audio::Plugins::VelorinArp::State& state;
    ArpLabel title;
    RetriggerButton retriggerButton;
    ImageComponent quantizeScreen;
    Labels::ParamValue quantizeValue;
    DropDownMenu::Button quantizeMenu;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
