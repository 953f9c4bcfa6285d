#pragma once

#include "editor/pianoroll/PitchMap.h"
#include "framework/parameters/Listener.h"
#include "gui/images/ImageComponent.h"
#include "gui/scheme/SolidFill.h"
#include "gui/widgets/Widget.h"
#include "plugin/editor/OptionalComp.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
class State;
}

namespace Kesh::GUI::Plugins::VelorinArp
{
class SeqControllerOwner;
}

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The pattern-editing area: the piano roll of the edited pattern over its backgrounds, the
// pitch-row column beside it and, while the arpeggiator is off, a dimming overlay that lets clicks
// through (the pattern stays editable). Message thread only.
class ArpEditing : public Widget
{
public:
    ArpEditing(Audio::Plugins::VelorinArp::State& state, SeqControllerOwner& owner);

    void resized() override;

    Audio::Plugins::VelorinArp::State& state;
    SeqControllerOwner& owner;
    OptionalComp pianoRollHolder;
    Generic::SolidFill middleRow;
    Generic::SolidFill pianoBack;
    ImageComponent galaxy;
    PitchMapHolder pitchMap;
    OptionalComp overlayHolder;

private:
    // A new piano roll on the owner's current controller.
    void patternChanged();
    void arpActiveChanged();

    Events::Listener listener;
    Parameters::Listener arpOverlayListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
