/*
 * Connects two groups of controls to two parameter blocks: the unison knob and toggle to
 * synthParams, the sub-oscillator's knob and octave pad to sub. Each knob has a value label with
 * its own connector to the same parameter.
 */
#include "editor/modules/UnisonSubOct.h"

#include "editor/modules/ValueArea.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// Nothing here checks that sub belongs to synthParams; SynthModule passes synthParams.synth.sub.
// Both knobs must stay declared before the value labels, which are built on them.
UnisonSubOct::UnisonSubOct(Audio::Plugins::VelorinArp::SynthParams& synthParamsToUse,
                           Audio::WavetableSynth::SubOSCParams& subToUse)
    : synthParams(synthParamsToUse),
      sub(subToUse),
      unisonHeader("ModuleHeaderBack.svg", Binaries::Namespaces::binaryData),
      subHeader("ModuleHeaderBack.svg", Binaries::Namespaces::binaryData),
      unisonCaption("UNISON"),
      amountCaption("AMOUNT"),
      unisonAmount({ Parameters::Connector(synthParams.unisonAmount), "Label" }),
      unisonToggle(Parameters::Connector(synthParams.unison)),
      subCaption("SUB"),
      subOctaveCaption("OCT"),
      subVolume({ Parameters::Connector(sub.subVolume), "Label" }),
      subOctave({ Parameters::Connector(sub.subOctave), "Label" }),
      unisonAmountValue(unisonAmount, Parameters::Connector(synthParams.unisonAmount)),
      subVolumeValue(subVolume, Parameters::Connector(sub.subVolume))
{
    // The two header pictures are added first so that the controls are drawn over them.
    for (auto* child : std::initializer_list<juce::Component*> { &unisonHeader, &subHeader, &unisonAmount,
                                                                 &unisonCaption, &unisonToggle, &amountCaption,
                                                                 &subOctave, &subCaption, &subOctaveCaption, &subVolume })
        addAndMakeVisible(child);
}

UnisonSubOct::~UnisonSubOct() = default;

void UnisonSubOct::resized()
{
    placeElement(unisonHeader, "UnisonFill");
    placeElement(subHeader, "UnisonFill2");
    placeElement(unisonAmount, "UnisonAmount");
    placeElement(unisonCaption, "UnisonLabel");
    placeElement(unisonToggle, "UnisonVoices");
    placeElement(amountCaption, "UnisonAmountLabel");
    placeElement(subVolume, "SubOscAmount");
    placeElement(subCaption, "SubLabel");
    placeElement(subOctaveCaption, "SubOctLabel");
    placeElement(subOctave, "SubOctSelect");
    // The value labels are not children, so placeElement does not serve for them: the rectangle
    // goes to the popup around the bubble. While a label has no bubble, the call only marks it as
    // placed by its panel.
    placeValueArea(*this, unisonAmountValue, "UnisonAmountValue");
    placeValueArea(*this, subVolumeValue, "subVolumeValue");
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
