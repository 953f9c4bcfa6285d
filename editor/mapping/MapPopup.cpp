/*
 * Shows the pad row of a MIDIMap and offers two actions on the whole map: reset is handed to the
 * map itself, clear walks its assignments. The pads write straight into the map, so closing the
 * popup has nothing to save. Closing does have duties, though: the destructor cancels an armed
 * learn and drops the flag that says the popup is open.
 */
#include "editor/mapping/MapPopup.h"

#include "engine/product/learn/MIDIMap.h"
#include "engine/product/ui/UIState.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::Plugins::VelorinArp::Modules
{
MapPopup::MapPopup(Audio::Plugins::VelorinArp::MIDIMap& mapToUse, Audio::Plugins::VelorinArp::UIState& uiToUse)
    : map(mapToUse),
      ui(uiToUse),
      background("MapBack.png"),
      headerBack("HeaderBackStroke.png"),
      title("MAPPING"),
      padRow(mapToUse),
      resetAllButton([this] { resetAll(); }),
      clearAllButton([this] { clearAll(); })
{
    setInterceptsMouseClicks(true, true);
    for (auto* child : std::initializer_list<juce::Component*> { &background, &headerBack, &title, &padRow,
                                                                 &clearAllButton, &resetAllButton })
        addAndMakeVisible(child);
    title.fontHeight = titleHeight;
    title.repaint();
}

MapPopup::~MapPopup()
{
    // Armed learn would keep the engine discarding the input and remap a pad on the next note,
    // with no popup left to show it.
    if (map.learn.state.learning.load())
        map.learn.cancel();
    ui.mappingShown = false;
}

void MapPopup::resized()
{
    Utils::setRelativeBounds(background, { 0.0f, 0.0f, 1.0f, 1.0f });
    placeElement(headerBack, "MapHeader");
    placeElement(title, "MappingHeader");
    placeElement(padRow, "MapPadRow");
    placeElement(clearAllButton, "ClearAllMappings");
    placeElement(resetAllButton, "ResetAllMappings");
}

void MapPopup::resetAll()
{
    map.resetToDefaults();
}

void MapPopup::clearAll()
{
    // Each store is atomic, the loop as a whole is not: the audio thread may see some slots
    // cleared while later ones still have their notes.
    for (auto& assignment : map.assignments)
        assignment.note.store(Audio::Plugins::VelorinArp::Assignment::noNote);
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Modules
