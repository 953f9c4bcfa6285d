/*
 * Binds three knobs to the filter's parameters and gives each a caption and a value label. The
 * knob and the label of a pair hold separate connectors onto the same parameter, so no code here
 * passes values between them. Nothing is rebuilt later: after construction this class only lays
 * its parts out.
 */
#include "editor/modules/FilterModule.h"

#include "editor/modules/ValueArea.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// Each value label takes its knob as an argument, so the knobs must stay declared above the labels
// in the class.
FilterModule::FilterModule(Audio::WavetableSynth::FilterParams& paramsToUse)
    : params(paramsToUse),
      header("ModuleHeaderBack.svg", Binaries::Namespaces::binaryData),
      cutoff({ Parameters::Connector(params.cutoff), "Label" }),
      cutoffCaption("Cutoff"),
      resonance({ Parameters::Connector(params.resonance), "Label" }),
      resonanceCaption("Reso"),
      keyTracking({ Parameters::Connector(params.keyTracking), "Label" }),
      keyTrackingCaption("KeyTrack"),
      cutoffValue(cutoff, Parameters::Connector(params.cutoff)),
      resonanceValue(resonance, Parameters::Connector(params.resonance)),
      keyTrackingValue(keyTracking, Parameters::Connector(params.keyTracking))
{
    // The header goes in first so that it is drawn behind the captions and knobs.
    for (auto* child : std::initializer_list<juce::Component*> { &header, &cutoffCaption, &resonanceCaption,
                                                                 &keyTrackingCaption, &cutoff, &resonance, &keyTracking })
        addAndMakeVisible(child);
}

FilterModule::~FilterModule() = default;

void FilterModule::resized()
{
    placeElement(header, "FilterFill");
    placeElement(cutoff, "Cutoff");
    placeElement(cutoffCaption, "CutoffLabel");
    placeElement(resonance, "Resonance");
    placeElement(resonanceCaption, "ResoLabel");
    placeElement(keyTracking, "KeyTrack");
    placeElement(keyTrackingCaption, "KeyTrackLabel");
    placeValueArea(*this, cutoffValue, "CutoffValue");
    placeValueArea(*this, resonanceValue, "ResoValue");
    placeValueArea(*this, keyTrackingValue, "KeyTrackValue");
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
