#pragma once

#include "editor/arp/CurrentSlotListener.h"
#include "editor/pianoroll/SeqController.h"
#include "framework/events/Broadcaster.h"

#include <memory>

namespace Kesh::Audio::Plugins::VelorinArp
{
class State;
}

namespace Kesh::GUI::Plugins::VelorinArp
{
// The controller of the pattern being edited: the one of the slot the engine reports as current,
// built afresh whenever that slot changes. Views of the edited pattern listen to `broadcaster` and
// take the new controller from there; nothing may keep the previous one. Message thread only.
class SeqControllerOwner
{
public:
    // `main` is the component the controllers commit through; it and the State must outlive the
    // owner. A controller exists when the constructor returns.
    SeqControllerOwner(Audio::Plugins::VelorinArp::State& state, juce::Component& main);

    SeqControllerOwner(const SeqControllerOwner&) = delete;
    SeqControllerOwner& operator=(const SeqControllerOwner&) = delete;

    SeqController& getController() const { return *controller; }
    // The slot whose pattern the controller edits.
    int getSlot() const { return slot; }

    Events::Broadcaster broadcaster;

private:
    void activeChanged();

    Audio::Plugins::VelorinArp::State& state;
    juce::Component& main;
    std::unique_ptr<SeqController> controller;
    int slot = 0;
    // Declared last: unregistered before the controller goes.
    CurrentSlotListener activeListner;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
