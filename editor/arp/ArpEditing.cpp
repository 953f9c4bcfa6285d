/*
 * Stacks the piano roll, its backgrounds and the pitch column, and swaps two of the layers at run
 * time: the roll when the owner announces a new controller, the overlay when the arpeggiator
 * switch changes.
 */
#include "editor/arp/ArpEditing.h"

#include "editor/arp/SeqControllerOwner.h"
#include "editor/pianoroll/PianoRoll.h"
#include "engine/product/state/State.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
ArpEditing::ArpEditing(Audio::Plugins::VelorinArp::State& stateToUse, SeqControllerOwner& ownerToUse)
    : state(stateToUse),
      owner(ownerToUse),
      middleRow("MiddleRow"),
      pianoBack("PianoBack"),
      galaxy("GalaxyBack2.png"),
      pitchMap(stateToUse.guiMapping),
      arpOverlayListener(Parameters::Connector(stateToUse.params.arpActive), [this] { arpActiveChanged(); }, true)
{
    listener.callback = [this] { patternChanged(); };
    owner.broadcaster.add(listener);
    // The owner announced its first controller while it was being constructed, before this
    // listener existed, so the first roll is built by hand.
    patternChanged();

    for (auto* child : std::initializer_list<juce::Component*> { &galaxy, &pianoBack, &middleRow, &pianoRollHolder,
                                                                 &pitchMap, &overlayHolder })
        addAndMakeVisible(child);
}

void ArpEditing::resized()
{
    placeElement(pianoRollHolder, "PianoRoll");
    placeElement(pianoBack, "PianoBack");
    // Same element as the roll, so the picture lies exactly behind it.
    placeElement(galaxy, "PianoRoll");
    placeElement(pitchMap, "StepPitch");
    placeElement(middleRow, "MiddleRow");
    placeElement(overlayHolder, "ArpOverlay");
}

// The swap has to finish inside the broadcast: the owner destroys the previous controller right
// after it, and the old roll was built on that one.
void ArpEditing::patternChanged()
{
    pianoRollHolder.setContent(std::make_unique<PianoRoll>(owner.getController(), state.keyMap));
}

void ArpEditing::arpActiveChanged()
{
    if (state.params.arpActive.parameter->getIndex() != 0)
    {
        if (overlayHolder.getContent() != nullptr)
            overlayHolder.setContent(nullptr);
        return;
    }
    overlayHolder.setContent(std::make_unique<Generic::SolidFill>("SynthOverlay"));
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
