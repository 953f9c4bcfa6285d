/*
 * Lays out the transpose controls and swaps the pad and its caption between two parameters as the
 * MIDI-file player turns on or off. The two holders keep their places in the layout while their
 * contents are replaced.
 */
#include "editor/tuning/TransposeModule.h"

#include "engine/product/state/State.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The listener is declared after the holders, so they exist before its callback can fill them.
TransposeModule::TransposeModule(Audio::Plugins::VelorinArp::State& stateToUse)
    : state(stateToUse),
      octLabel("Oct"),
      title("TRANSPOSE"),
      octave({ Parameters::Connector(stateToUse.params.octave), "Label" }),
      transposeKeyListener(Parameters::Connector(stateToUse.midiPlayer.active), [this] { sourceChanged(); }, true)
{
    for (auto* child : std::initializer_list<juce::Component*> { &padHolder, &labelHolder, &octave, &octLabel, &title })
        addAndMakeVisible(child);
}

void TransposeModule::resized()
{
    placeElement(padHolder, "Transpose");
    placeElement(title, "TransposeText");
    placeElement(labelHolder, "TransposeLabel");
    placeElement(octave, "TransposeOctave");
    placeElement(octLabel, "TransposeOctLabel");
}

void TransposeModule::sourceChanged()
{
    // Read once, so the pad and the caption cannot disagree if the flag changes during the
    // rebuild.
    const auto playerSuppliesChord = state.midiPlayer.active.load();
    auto connector = playerSuppliesChord ? Parameters::Connector(state.params.key)
                                         : Parameters::Connector(state.params.transpose);
    // A new pad is built for the chosen parameter, which drops the old pad and its connector.
    padHolder.setContent(std::make_unique<PadSelector>(LabelledConnector { connector, "Label" }));
    labelHolder.setContent(std::make_unique<ArpLabel>(playerSuppliesChord ? "Key" : "Pitch"));
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
