#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/Selectors.h"
#include "framework/parameters/Listener.h"
#include "gui/widgets/Widget.h"
#include "plugin/editor/OptionalComp.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
class State;
}

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The arpeggiator's pitch shift: the transpose pad ("Pitch"), or the key pad ("Key") while the
// MIDI-file player supplies the chord, so it always offers what the engine applies; beside it the
// octave pad. The pad and its caption are rebuilt on the tick after the player's flag changed.
// Message thread only.
class TransposeModule : public Widget
{
public:
    explicit TransposeModule(Audio::Plugins::VelorinArp::State& state);

    void resized() override;

    Audio::Plugins::VelorinArp::State& state;
    OptionalComp labelHolder;
    OptionalComp padHolder;
    ArpLabel octLabel;
    ArpLabel title;
    PadSelector octave;

private:
    void sourceChanged();

    Parameters::Listener transposeKeyListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
