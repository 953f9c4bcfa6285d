/*
 * Builds two rotary knobs as stacks of pictures with a transparent slider as the hit box. The
 * turning pointer and the hit box are bound to the same connector, so both work on one parameter.
 */
#include "editor/controls/Knobs.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// The parts are built from the member connector, which must therefore stay declared before them.
MiniArpKnob::MiniArpKnob(const LabelledConnector& connectorToUse)
    : connector(connectorToUse),
      knob(connector.connector, { "MiniKnobBack.svg" }, { "MiniKnobHandle.svg" }),
      hitBox(connector.connector)
{
    addAndMakeVisible(knob);
    addAndMakeVisible(hitBox);
}

void MiniArpKnob::resized()
{
    placeElement(knob, "MiniKnobSize");
    placeElement(hitBox, "MiniKnobHitbox");
}

ArpKnobNoLabel::ArpKnobNoLabel(const LabelledConnector& connectorToUse)
    : connector(connectorToUse),
      housing("KnobHousing.svg", Binaries::Namespaces::binaryData),
      shadow("KnobBackShadow.png"),
      back("ArpKnobBack2.svg", Binaries::Namespaces::binaryData),
      knob(connector.connector, { "ArpKnobHandle.svg" }),
      hitBox(connector.connector)
{
    // Children are added back to front. The hit box comes last because the frontmost child gets
    // the mouse first.
    addAndMakeVisible(housing);
    addAndMakeVisible(shadow);
    addAndMakeVisible(back);
    addAndMakeVisible(knob);
    addAndMakeVisible(hitBox);
}

void ArpKnobNoLabel::resized()
{
    placeElement(housing, "KnobHousing");
    placeElement(shadow, "KnobShadow");
    placeElement(back, "KnobBackSize");
    placeElement(knob, "KnobSize");
    placeElement(hitBox, "KnobHitbox");
}
} // namespace Kesh::GUI::Plugins::VelorinArp
