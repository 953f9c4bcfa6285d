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
    if (hoveredIndex == index)
        return;
    hoveredIndex = index;
    changeBroadcaster.call();
}

void SeqController::commit(const juce::String& name)
{
    sequencer.broadcaster.call();
    Helpers::commitEdit(owner, name);
}

bool SeqController::removePulses(const std::function<void(PulseList&)>& edit)
{
    auto& pulses = sequencer.pulses;

    // The edits move and drop pulses but never touch their payload beyond reading the row, so the
    // channel can carry each pulse's old index through them.
    std::vector<int> channels;
    channels.reserve(pulses.size());
    for (std::size_t i = 0; i < pulses.size(); ++i)
    {
        channels.push_back(pulses[i].event.channel);
        pulses[i].event.channel = static_cast<int>(i);
    }

    edit(pulses);

    std::vector<int> newIndexOf(channels.size(), -1);
    for (std::size_t i = 0; i < pulses.size(); ++i)
    {
        const auto old = pulses[i].event.channel;
        newIndexOf[static_cast<std::size_t>(old)] = static_cast<int>(i);
        pulses[i].event.channel = channels[static_cast<std::size_t>(old)];
    }

    if (pulses.size() == channels.size())
        return false;

    const auto remap = [&](int index) { return index >= 0 && static_cast<std::size_t>(index) < newIndexOf.size()
                                                   ? newIndexOf[static_cast<std::size_t>(index)]
                                                   : -1; };

    const auto oldSelection = selection;
    selection.clear();
    for (const auto index : oldSelection)
        if (const auto moved = remap(index); moved >= 0)
            selection.push_back(moved);

    const auto oldHovered = hoveredIndex;
    hoveredIndex = remap(hoveredIndex);

    if (selection != oldSelection || hoveredIndex != oldHovered)
        changeBroadcaster.call();
    return true;
}

bool SeqController::removePulse(int index)
{
    if (! exists(index))
        return false;
    return removePulses([index](PulseList& pulses) { pulses.erase(pulses.begin() + index); });
}

bool SeqController::removeAll()
{
    return removePulses([](PulseList& pulses) { pulses.clear(); });
}

void SeqController::selectAll()
{
    selection.clear();
    for (std::size_t i = 0; i < sequencer.pulses.size(); ++i)
        selection.push_back(static_cast<int>(i));
    changeBroadcaster.call();
    Helpers::commitEdit(owner, "Piano Roll");
}

void SeqController::quantize(bool starts, bool ends)
{
    auto& pulses = sequencer.pulses;
    auto targets = getSelectedPulses();
    if (targets.empty())
        for (std::size_t i = 0; i < pulses.size(); ++i)
            targets.push_back(static_cast<int>(i));

    for (const auto index : targets)
        sequencer.quantizePulse(pulses[static_cast<std::size_t>(index)].time, starts, ends);

    removePulses([](PulseList& list) { Kesh::Sequencer::Modifiers::StepPulseSequencer::clearOverlaps(list); });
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
        if (start > 1.0 - step / 2.0)
            start = 0.0;
        else if (start < -step / 2.0)
            start = 1.0 - step;
        start = std::max(start, 0.0);

        time.start = start;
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
        if (row > Coordinates::topRow)
            row = Coordinates::bottomRow;
        else if (row < Coordinates::bottomRow)
            row = Coordinates::topRow;
    }
    commit("Piano Roll");
}

void SeqController::removeSelected()
{
    auto selected = getSelectedPulses();
    if (selected.empty())
    {
        removeAll();
        sequencer.broadcaster.call();
    }
    else
    {
        // Highest first, so that the indices still to go stay valid.
        std::sort(selected.begin(), selected.end(), std::greater<>());
        removePulses(
            [&selected](PulseList& list)
            {
                for (const auto index : selected)
                    list.erase(list.begin() + index);
            });
    }
    commit("Piano Roll");
}
} // namespace Kesh::GUI::Plugins::VelorinArp
