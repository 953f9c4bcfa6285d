/*
 * Shows a parameter's current choice over a pad, with a menu and, in one variant, arrows to change
 * it. The parts do not call each other: value, menu and arrows share one connector and meet in its
 * parameter.
 */
#include "editor/controls/Selectors.h"

#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
namespace
{
void fill(juce::Component& child)
{
    Utils::setRelativeBounds(child, { 0.0f, 0.0f, 1.0f, 1.0f });
}
} // namespace

PadSelectorNoArrows::PadSelectorNoArrows(const LabelledConnector& connectorToUse)
    : connector(connectorToUse), pad(padPicture), value(connector.connector), menu(connector.connector)
{
    addAndMakeVisible(pad);
    addAndMakeVisible(value);
    addAndMakeVisible(menu);
}

void PadSelectorNoArrows::resized()
{
    placeElement(pad, "PadSelectorBack");
    fill(value);
    placeElement(menu, "PadSelectorBack");
}

PadSelector::PadSelector(const LabelledConnector& connectorToUse)
    : connector(connectorToUse),
      pad(padPicture),
      value(connector.connector),
      next(connector.connector),
      previous(connector.connector),
      menu(connector.connector)
{
    addAndMakeVisible(pad);
    addAndMakeVisible(value);
    // The value fills the whole widget, so arrows and menu are added after it to be in front for
    // the mouse. The menu comes last and would win wherever its element overlapped an arrow's.
    addAndMakeVisible(next);
    addAndMakeVisible(previous);
    addAndMakeVisible(menu);
}

void PadSelector::resized()
{
    placeElement(pad, "PadSelectorBack");
    fill(value);
    placeElement(next, "PadSelectorNext");
    placeElement(previous, "PadSelectorPrev");
    placeElement(menu, "PadSelectorBack");
}
} // namespace Kesh::GUI::Plugins::VelorinArp
