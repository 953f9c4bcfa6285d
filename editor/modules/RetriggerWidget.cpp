/*
 * Ties a toggle to the retrigger parameter, and a value label and a menu to the quantize
 * parameter; label and menu have separate connectors, so a choice made in the menu reaches the
 * label through the parameter.
 */
#include "editor/modules/RetriggerWidget.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
RetriggerWidget::RetriggerWidget(Audio::Plugins::VelorinArp::State& stateToUse)
    : state(stateToUse),
      title("RETRIGGER"),
      retriggerButton(Parameters::Connector(*state.params.retrigger.parameter)),
      quantizeScreen("OSCSelectorScreen.png"),
      quantizeValue(Parameters::Connector(*state.params.quantize.parameter)),
      quantizeMenu(Parameters::Connector(*state.params.quantize.parameter))
{
    addAndMakeVisible(retriggerButton);
    // These three share one rectangle, so the order they are added in decides what is seen and
    // clicked.
    addAndMakeVisible(quantizeScreen);
    addAndMakeVisible(quantizeValue);
    addAndMakeVisible(quantizeMenu);
    addAndMakeVisible(title);
}

RetriggerWidget::~RetriggerWidget() = default;

void RetriggerWidget::resized()
{
    placeElement(retriggerButton, "RetriggerButton");
    placeElement(title, "RetriggerText");
    placeElement(quantizeScreen, "QuantizeScreen");
    placeElement(quantizeValue, "QuantizeScreen");
    placeElement(quantizeMenu, "QuantizeScreen");
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
