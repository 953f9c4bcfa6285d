#pragma once

#include "editor/controls/ArpLabel.h"
#include "editor/controls/ProductButtons.h"
#include "editor/mapping/MapPadRow.h"
#include "gui/images/ImageComponent.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
class MIDIMap;
struct UIState;
} // namespace Kesh::Audio::Plugins::VelorinArp

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
// The mapping popup: the eight slots' mapping notes with reset-all and clear-all. It takes the
// clicks on its background, so they never reach the piano roll beneath. It exists only while the
// UI state's flag is set and clears the flag when it goes; a MIDI learn still armed then is
// disarmed with it, since nothing would show what the next note is about to do. Message thread
// only.
class MapPopup : public Widget
{
public:
    MapPopup(Audio::Plugins::VelorinArp::MIDIMap& map, Audio::Plugins::VelorinArp::UIState& ui);
    ~MapPopup() override;

    void resized() override;

    // Every slot back to its default note (24, 26, 28, 29, 31, 33, 35, 36).
    void resetAll();
    // No slot has a note.
    void clearAll();

    static constexpr float titleHeight = 0.04f;

    Audio::Plugins::VelorinArp::MIDIMap& map;
    Audio::Plugins::VelorinArp::UIState& ui;
    ImageComponent background;
    ImageComponent headerBack;
    ArpLabel title;
    MapPadRow padRow;
    ResetAllButton resetAllButton;
    ClearMappingsButton clearAllButton;
};
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
