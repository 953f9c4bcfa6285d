#include "editor/Main.h"

#include "engine/product/state/State.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
Main::Main(Audio::Plugins::VelorinArp::State& stateToUse)
    : state(stateToUse),
      stateConnector(*this, stateToUse),
      seqControllerOwner(stateToUse, *this),
      bottom(stateToUse),
      header(stateToUse),
      keyswitch("PatternKeyswitch.svg", Binaries::Namespaces::binaryData),
      preview(stateToUse.livePatterns),
      brushModule(stateToUse, seqControllerOwner),
      arpEditing(stateToUse, seqControllerOwner),
      previewBackground("PreviewBack.png")
{
    setWantsKeyboardFocus(true);
    for (auto* child : std::initializer_list<juce::Component*> { &previewBackground, &header, &arpEditing, &preview,
                                                                 &brushModule, &bottom, &keyswitch })
        addAndMakeVisible(child);
}

void Main::resized()
{
    placeElement(header, "ArpHeader");
    placeElement(arpEditing, "ArpEditing");
    placeElement(previewBackground, "PreviewBackground");
    placeElement(bottom, "BottomModuleHolder");
    placeElement(preview, "PatternPreview");
    placeElement(keyswitch, "PatternKeyswitch");
    placeElement(brushModule, "BrushModule");
}
} // namespace Kesh::GUI::Plugins::VelorinArp
