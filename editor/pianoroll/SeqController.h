#pragma once

#include "editor/pianoroll/PatternCoordinates.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "framework/core/Ref.h"
#include "framework/events/Broadcaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Kesh::Audio::Plugins::VelorinArp
{
struct UIState;
}

namespace Kesh::GUI::Plugins::VelorinArp
{
// The editor-side companion of one pattern's step-pulse sequencer: the selection, the pulse under
// the pointer, the snapshot a drag starts from, and the editing operations that work on the
// selection. Every edit is committed through `owner` (its update container recompiles the patterns,
// its undo interface records the step). Message thread only.
class SeqController
{
public:
    // `owner` is the component the commits go through (the editor's main component); all three
    // must outlive the controller.
    SeqController(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer, juce::Component& owner,
                  Audio::Plugins::VelorinArp::UIState& uiState);

    SeqController(const SeqController&) = delete;
    SeqController& operator=(const SeqController&) = delete;

    // Selects every pulse and records "Piano Roll"; the pattern itself does not change.
    void selectAll();
    // Snaps the starts and/or ends of the selected pulses (of every pulse when nothing is selected)
    // to the grid, clears the overlaps that leaves and commits "Quantize".
    void quantize(bool starts, bool ends);
    // Moves the selected pulses one grid step later (+1) or earlier (-1), wrapping around the
    // pattern; commits "Piano Roll". Nothing happens without a selected pulse.
    void moveSelection(int direction);
    // Moves the selected pulses one row up (+1) or down (-1) within the eleven visible rows, 69
    // wrapping to 59 and back; commits "Piano Roll". Nothing happens without a selected pulse.
    void transposeSelection(int direction);
    // Removes the selected pulses, or every pulse when nothing is selected; commits "Piano Roll".
    void removeSelected();

    // Calls the sequencer's broadcaster, then commits the edit `name` through the owner.
    void commit(const juce::String& name);

    // The selected indices that name a pulse, in selection order.
    std::vector<int> getSelectedPulses() const;
    bool isSelected(int index) const;
    // Appends the index unless it is selected; broadcasts a change. Returns whether it was added.
    bool select(int index);
    // Removes every occurrence of the index; broadcasts a change. Returns whether any was removed.
    bool deselect(int index);
    // Broadcasts only when something was selected.
    void clearSelection();
    // Broadcasts only when the index changes.
    void setHoveredIndex(int index);

    // The way pulses leave the edited pattern, whoever removes them. Each removes pulses keeping
    // the order of the rest, then drops the removed ones from the selection and the hover and moves
    // the later indices down, so that no index comes to name another pulse; it broadcasts a change
    // when the selection or hover moved, and returns whether any pulse was removed. None calls the
    // sequencer's broadcaster or commits.
    //
    // The pulses `remove` picks; it sees each pulse with its index.
    bool removePulses(const std::function<bool(std::size_t, const PulseList::value_type&)>& remove);
    // The pulse at `index` (nothing for an index that names none).
    bool removePulse(int index);
    // Every pulse: the selection empties and nothing is hovered.
    bool removeAll();
    // The pulses that do not lie entirely inside the window (fractions of the pattern).
    bool removePulsesOutside(const Ranges::Span<double>& window);
    // The sequencer's overlap clean-up: cuts overlapping pulses of a row, removes the ones left too
    // short.
    bool clearOverlaps();

    // The edited sequencer and its pulse list.
    Kesh::Sequencer::Modifiers::StepPulseSequencer& getSequencer() const { return sequencer; }
    juce::Component& getOwner() const { return owner; }
    Audio::Plugins::VelorinArp::UIState& getUIState() const { return uiState; }

    // Called whenever the selection or the hovered index changes.
    Events::Broadcaster changeBroadcaster;
    // Set by the first Alt-drag of a gesture, so that a gesture duplicates once.
    bool duplicated = false;
    // Pulse indices in insertion order; no index twice.
    std::vector<int> selection;
    // The pulse under the pointer, -1 for none.
    int hoveredIndex = -1;
    // The whole pulse list as it was at mouse down; empty outside a drag.
    PulseList dragCopy;
    // Called when the velocities of the selected pulses changed.
    Events::Broadcaster repaintBroadcaster;

private:
    bool exists(int index) const;
    // Follows a removal that left each former pulse at `kept` (-1 when it went).
    bool followRemoval(const std::vector<int>& kept);

    Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    juce::Component& owner;
    Audio::Plugins::VelorinArp::UIState& uiState;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
