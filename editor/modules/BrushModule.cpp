/*
 * Wires the piano roll's tool bar to the State and to the pattern the owner currently edits. The
 * three brush buttons share one int in the UI state through the brush pointer, while the length
 * controls live in a slot whose content is replaced whole when the owner broadcasts. The owner is
 * asked afresh for its slot and controller, so clear-all and a newly built length module act on
 * the current pattern, not on one remembered from construction.
 */
#include "editor/modules/BrushModule.h"

#include "editor/pianoroll/SeqController.h"
#include "engine/product/ui/UpdateContainer.h"

#include <memory>

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
namespace
{
using Audio::Plugins::VelorinArp::BrushParam;
using Audio::Plugins::VelorinArp::UIState;
} // namespace

// Members initialise in declaration order, so brush has to stay declared before pencil, cursor and
// velocity, whose connectors are built from it.
BrushModule::BrushModule(Audio::Plugins::VelorinArp::State& stateToUse, SeqControllerOwner& ownerToUse)
    : state(stateToUse),
      owner(ownerToUse),
      captionShine("ToolbarShine.png"),
      captionBack("PreviewBack.png"),
      caption("A R P"),
      arpButton(Parameters::Connector(*state.params.arpActive.parameter)),
      brush(&state.uiState.brush),
      stroke1("HeaderBackStroke.png"),
      shine1("ToolbarShine.png"),
      stroke2("HeaderBackStroke.png"),
      shine2("ToolbarShine.png"),
      clearAllButton([this] { clearAll(); }),
      pencil(BrushParam::createConnector(brush, UIState::pencilBrush)),
      cursor(BrushParam::createConnector(brush, UIState::cursorBrush)),
      velocity(BrushParam::createConnector(brush, UIState::velocityBrush))
{
    caption.fontHeight = 0.035f;
    caption.repaint();

    // Later children are drawn over earlier ones: strokes and shines lie behind the buttons, and
    // the caption goes above both its back and its shine.
    for (auto* child : std::initializer_list<juce::Component*> { &stroke1, &shine1, &stroke2, &shine2, &captionBack,
                                                                 &lengthSlot, &clearAllButton, &pencil, &velocity, &cursor,
                                                                 &undoArea, &captionShine, &caption, &arpButton })
        addAndMakeVisible(child);

    patternListener.callback = [this] { patternChanged(); };
    owner.broadcaster.add(patternListener);
    patternChanged();
}

BrushModule::~BrushModule() = default;

void BrushModule::resized()
{
    placeElement(stroke1, "BrushBack1");
    placeElement(stroke2, "BrushBack2");
    placeElement(shine1, "BrushBack1");
    placeElement(shine2, "BrushBack2");
    placeElement(pencil, "PencilBrush");
    placeElement(cursor, "CursorBrush");
    placeElement(velocity, "VelocityBrush");
    placeElement(clearAllButton, "ClearAll");
    placeElement(lengthSlot, "LengthModule");
    placeElement(undoArea, "UndoRedo");
    placeElement(caption, "ARP");
    placeElement(arpButton, "BypassButton");
    placeElement(captionBack, "ArpTextBack");
    placeElement(captionShine, "ArpTextBack");
}

Audio::Plugins::VelorinArp::Pattern& BrushModule::getEditedPattern() const
{
    // Relies on the owner returning an existing slot: a negative one would become a huge index
    // through the cast.
    return *state.livePatterns.patterns[(size_t) owner.getSlot()];
}

void BrushModule::clearAll()
{
    // Through the edited pattern's own controller, so that no selected or hovered index outlives
    // its pulse (a paste would otherwise arrive selected); committed from the tool bar.
    auto& controller = owner.getController();
    controller.removeAll();
    controller.getSequencer().broadcaster.call();
    Helpers::commitEdit(*this, "Piano Roll");
}

void BrushModule::patternChanged()
{
    // Replaces the previous length module, so no pointer into it may be kept across this call.
    lengthSlot.setContent(std::make_unique<LengthModule>(getEditedPattern(), owner.getController(), state.uiState));
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
