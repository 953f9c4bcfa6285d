#include "editor/Main.h"

#include "engine/product/state/State.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
Main::Main(Audio::Plugins::VelorinArp::State& stateToUse)
    : state(stateToUse),
      stateConnector(*this, stateToUse),
      seqControllerOwner(stateToUse, *this),
      header(stateToUse),
      keyswitch("PatternKeyswitch.svg", Binaries::Namespaces::binaryData),
      preview(stateToUse.livePatterns),
      arpEditing(stateToUse, seqControllerOwner),
      previewBackground("PreviewBack.png")
{
    setWantsKeyboardFocus(true);
    for (auto* child : std::initializer_list<juce::Component*> { &previewBackground, &header, &arpEditing, &preview,
                                                                 &keyswitch })
        addAndMakeVisible(child);
}

void Main::resized()
{
    placeElement(header, "ArpHeader");
    placeElement(arpEditing, "ArpEditing");
    placeElement(previewBackground, "PreviewBackground");
    placeElement(preview, "PatternPreview");
    placeElement(keyswitch, "PatternKeyswitch");
}
} // namespace Kesh::GUI::Plugins::VelorinArp
