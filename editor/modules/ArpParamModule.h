#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/ProductButtons.h"
#include "editor/modules/MidiPlayerArea.h"
#include "editor/modules/OctaveRange.h"
#include "editor/modules/RetriggerWidget.h"
#include "editor/tuning/TransposeModule.h"
#include "engine/product/state/State.h"
#include "gui/images/SVGImage.h"

#include <array>

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The left panel below the piano roll: the input toggle (the MIDI-file player instead of the
// keyboard as the chord source), the player area, transpose, the octave range and retrigger with
// the switch quantisation. The mode group (HOLD and momentary) does nothing; the shipped layout
// keeps it out of sight. The module owns no data. Message thread only; the State must outlive it.
class ArpParamModule : public Widget
{
public:
    explicit ArpParamModule(Audio::Plugins::VelorinArp::State& state);
    ~ArpParamModule() override;

    void resized() override;

    // The mode group's toggles: nothing.
    void hold();
    void momentary();

    Audio::Plugins::VelorinArp::State& state;
    ArpLabel inputCaption;
    ArpLabel modeCaption;
    MomentaryToggle momentaryToggle;
    LabledToggle holdToggle;
    InputToggle inputToggle;
    std::array<SVGImage, 4> sectionBacks;
    ArpLabel headerCaption;
    ArpLabel quantizeCaption;
    OctaveRange octaveRange;
    RetriggerWidget retrigger;
    MidiPlayer::Area midiPlayer;
    TransposeModule transpose;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
