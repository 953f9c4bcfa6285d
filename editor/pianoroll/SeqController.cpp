/*
 * Edits the sequencer's pulse list and keeps the selection and the hovered pulse in step with it.
 * Both are stored as positions in that list, so each removal here goes through followRemoval,
 * which renumbers them. Changes to them are announced on changeBroadcaster, while commit announces
 * the pulses on the sequencer's broadcaster and then records the edit. The single removal,
 * removeAll, removePulsesOutside and clearOverlaps leave the commit to their caller; quantize,
 * moveSelection, transposeSelection and removeSelected commit by themselves.
 */
#include "editor/pianoroll/SeqController.h"

#include "editor/pianoroll/PatternCoordinates.h"
#include "engine/product/ui/UIState.h"
#include "engine/product/ui/UpdateContainer.h"

#include <algorithm>
#include <cmath>

namespace Kesh::GUI::Plugins::VelorinArp
{
SeqController::SeqController(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencerToUse,
                             juce::Component& ownerToUse, Audio::Plugins::VelorinArp::UIState& uiStateToUse)
    : sequencer(sequencerToUse), owner(ownerToUse), uiState(uiStateToUse)
{
}

bool SeqController::exists(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < sequencer.pulses.size();
}

std::vector<int> SeqController::getSelectedPulses() const
{
    std::vector<int> result;
    // Indices without a pulse are dropped, so callers can index the list with the result
    // unchecked. The order is that of selection, not of the pattern.
    for (const auto index : selection)
        if (exists(index))
            result.push_back(index);
    return result;
}

bool SeqController::isSelected(int index) const
{
    return std::find(selection.begin(), selection.end(), index) != selection.end();
}

bool SeqController::select(int index)
{
    // Keeps the selection free of duplicates; the index itself is not checked against the list.
    if (isSelected(index))
        return false;
    selection.push_back(index);
    changeBroadcaster.call();
    return true;
}

bool SeqController::deselect(int index)
{
    const auto end = std::remove(selection.begin(), selection.end(), index);
    if (end == selection.end())
        return false;
    selection.erase(end, selection.end());
    changeBroadcaster.call();
    return true;
}

void SeqController::clearSelection()
{
    if (selection.empty())
        return;
    selection.clear();
    changeBroadcaster.call();
}

void SeqController::setHoveredIndex(int index)
{
    // Without this, repeated calls for the same note would each notify the listeners.
    if (hoveredIndex == index)
        return;
    hoveredIndex = index;
    changeBroadcaster.call();
}

void SeqController::commit(const juce::String& name)
{
    // Finish changing the pulses before calling commit, since the listeners run first and the edit
    // is recorded after them.
    sequencer.broadcaster.call();
    Helpers::commitEdit(owner, name);
}

bool SeqController::removePulses(const std::function<bool(std::size_t, const PulseList::value_type&)>& remove)
{
    std::vector<int> kept;
    Kesh::Sequencer::Modifiers::StepPulseSequencer::removePulsesWhere(sequencer.pulses, remove, &kept);
    return followRemoval(kept);
}

bool SeqController::removePulsesOutside(const Ranges::Span<double>& window)
{
    std::vector<int> kept;
    sequencer.removePulsesOutside(window, &kept);
    return followRemoval(kept);
}

// The result tells whether pulses were removed; one that was only shortened does not count.
bool SeqController::clearOverlaps()
{
    std::vector<int> kept;
    Kesh::Sequencer::Modifiers::StepPulseSequencer::clearOverlaps(sequencer.pulses, &kept);
    return followRemoval(kept);
}

// Expects one entry in kept for each pulse before the removal: its new index, or a negative number
// if it is gone. If pulse 1 of four is removed, kept is 0, -1, 1, 2, and a selection of 1 and 3
// becomes 2.
bool SeqController::followRemoval(const std::vector<int>& kept)
{
    // Equal sizes mean no pulse went, so the stored indices still hold.
    if (sequencer.pulses.size() == kept.size())
        return false;

    const auto follow = [&kept](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < kept.size() ? kept[static_cast<std::size_t>(index)] : -1;
    };

    const auto oldSelection = selection;
    selection.clear();
    for (const auto index : oldSelection)
        if (const auto moved = follow(index); moved >= 0)
            selection.push_back(moved);

    const auto oldHovered = hoveredIndex;
    hoveredIndex = follow(hoveredIndex);

    // Notifies once, after both are renumbered, so that no listener sees an old index beside a new
    // one.
    if (selection != oldSelection || hoveredIndex != oldHovered)
        changeBroadcaster.call();
    return true;
}

bool SeqController::removePulse(int index)
{
    if (! exists(index))
        return false;
    return removePulses([index](std::size_t i, const auto&) { return static_cast<int>(i) == index; });
}

bool SeqController::removeAll()
{
    return removePulses([](std::size_t, const auto&) { return true; });
}

void SeqController::selectAll()
{
    selection.clear();
    for (std::size_t i = 0; i < sequencer.pulses.size(); ++i)
        selection.push_back(static_cast<int>(i));
    changeBroadcaster.call();
    // Selecting leaves the pulses alone, so this records the step without calling the sequencer's
    // broadcaster.
    Helpers::commitEdit(owner, "Piano Roll");
}

void SeqController::quantize(bool starts, bool ends)
{
    auto& pulses = sequencer.pulses;
    auto targets = getSelectedPulses();
    // With nothing selected, the whole pattern is quantized.
    if (targets.empty())
        for (std::size_t i = 0; i < pulses.size(); ++i)
            targets.push_back(static_cast<int>(i));

    for (const auto index : targets)
        sequencer.quantizePulse(pulses[static_cast<std::size_t>(index)].time, starts, ends);

    // Snapping can push pulses onto each other, so overlaps are cleared before the commit and
    // belong to the same step. The indices in targets may be out of date from here on.
    clearOverlaps();
    commit("Quantize");
}

void SeqController::moveSelection(int direction)
{
    const auto selected = getSelectedPulses();
    if (selected.empty())
        return;

    const auto step = Coordinates::gridStep(sequencer.grid);
    for (const auto index : selected)
    {
        auto& time = sequencer.pulses[static_cast<std::size_t>(index)].time;
        auto start = time.start + direction * step;
        // Wraps once the start is more than half a step beyond the last cell or before the first.
        // With a step of 0.25, moving right from 0.75 gives 0; moving left from 0 gives 0.75,
        // while moving left from 0.2 gives -0.05, which is within the half step and is raised to 0
        // below.
        if (start > 1.0 - step / 2.0)
            start = 0.0;
        else if (start < -step / 2.0)
            start = 1.0 - step;
        start = std::max(start, 0.0);

        time.start = start;
        // A pulse reaching past the pattern's end is cut there, and moving it back does not
        // restore its length.
        if (start + time.length > 1.0)
            time.length = std::max(1.0 - start, 0.0);
    }
    commit("Piano Roll");
}

void SeqController::transposeSelection(int direction)
{
    const auto selected = getSelectedPulses();
    if (selected.empty())
        return;

    for (const auto index : selected)
    {
        auto& row = sequencer.pulses[static_cast<std::size_t>(index)].event.noteNum;
        row += direction;
        // Each pulse wraps by itself, so a chord at the edge changes shape: rows 69 and 67 moved
        // up by one become 59 and 68.
        if (row > Coordinates::topRow)
            row = Coordinates::bottomRow;
        else if (row < Coordinates::bottomRow)
            row = Coordinates::topRow;
    }
    commit("Piano Roll");
}

void SeqController::removeSelected()
{
    const auto selected = getSelectedPulses();
    // With nothing selected, the command clears the whole pattern.
    if (selected.empty())
    {
        removeAll();
        sequencer.broadcaster.call();
    }
    else
    {
        // Works from the copy taken above, because followRemoval rewrites the selection itself.
        removePulses([&selected](std::size_t index, const auto&) {
            return std::find(selected.begin(), selected.end(), static_cast<int>(index)) != selected.end();
        });
    }
    commit("Piano Roll");
}
} // namespace Kesh::GUI::Plugins::VelorinArp
