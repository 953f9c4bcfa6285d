#pragma once

#include "editor/controls/Arrows.h"
#include "editor/controls/LabelledConnector.h"
#include "editor/controls/Pads.h"
#include "gui/images/ImageComponent.h"
#include "gui/labels/ParamValue.h"
#include "gui/menus/DropDownButton.h"
#include "gui/widgets/Widget.h"

// The choice pads: a parameter's current choice over a pad picture. Message thread only.
namespace Kesh::GUI::Plugins::VelorinArp
{
// The current choice of a parameter over the pad; a click on the pad opens the menu of choices.
class PadSelectorNoArrows : public Widget
{
public:
    explicit PadSelectorNoArrows(const LabelledConnector& connector);

    void resized() override;

    LabelledConnector connector;
    ImageComponent pad;
    Labels::ParamValue value;
    DropDownMenu::Button menu;
};

// The same with arrows on either side that step through the choices.
class PadSelector : public Widget
{
public:
    explicit PadSelector(const LabelledConnector& connector);

    void resized() override;

    LabelledConnector connector;
    ImageComponent pad;
    Labels::ParamValue value;
    NextArrowGeneric next;
    PreviousArrowGeneric previous;
    DropDownMenu::Button menu;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
