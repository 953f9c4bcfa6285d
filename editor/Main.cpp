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
      preview(stateToUse.livePatterns, seqControllerOwner),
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

    // The panels of many stacked pictures are kept as an image each, redrawn only where they
    // changed, so that a repaint of the window copies them instead of drawing every layer again.
    // Only while a panel sits on whole pixels: a picture of it copied to a fraction of a pixel
    // would come out blurred.
    for (auto* panel : std::initializer_list<juce::Component*> { &bottom, &header, &brushModule })
        panel->setBufferedToImage(panel->getTransform().isIdentity());
}
} // namespace Kesh::GUI::Plugins::VelorinArp
