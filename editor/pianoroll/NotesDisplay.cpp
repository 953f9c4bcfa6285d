/*
 * Keeps one area per pulse in step with the sequencer's list. Each announcement of the pattern
 * fits the number of areas first and then updates positions and velocities, while a resize only
 * places the areas again. The controller's repaint broadcast takes a separate, shorter path that
 * redraws the selected boxes alone.
 */
#include "editor/pianoroll/NotesDisplay.h"

#include "editor/pianoroll/PatternCoordinates.h"
#include "editor/pianoroll/SeqController.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
NoteDisplayArea::NoteDisplayArea(std::unique_ptr<NoteBoxDisplay> boxToShow) : box(std::move(boxToShow))
{
    addAndMakeVisible(*box);
}

void NoteDisplayArea::resized()
{
    // The free pixel separates touching notes; areas are placed at least two pixels wide, so a box
    // keeps one.
    box->setBounds(0, 0, getWidth() - 1, getHeight() - 1);
}

NotesDisplay::NotesDisplay(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencerToUse,
                           SeqController* controllerToUse)
    : sequencer(sequencerToUse), controller(controllerToUse)
{
    stepsListener.callback = [this] { rebuildAreas(); };
    sequencer.broadcaster.add(stepsListener);
    rebuildAreas();

    if (controller != nullptr)
    {
        repaintListener.callback = [this] { repaintSelected(); };
        controller->repaintBroadcaster.add(repaintListener);
    }
}

void NotesDisplay::rebuildAreas()
{
    // The boxes of the piano roll watch the play head they were built with.
    if (controller != nullptr && watchedPlayHead != sequencer.playHead)
    {
        // A box cannot switch play heads, so all of them go and the loop below builds new ones.
        areas.clear();
        watchedPlayHead = sequencer.playHead;
    }

    const auto count = sequencer.pulses.size();
    // Boxes are tied to positions, not to particular pulses: when pulse 2 of 5 is removed, the box
    // at index 4 goes and those at 2 and 3 show the pulses that moved up.
    for (auto i = areas.size(); i < count; ++i)
    {
        const auto index = static_cast<int>(i);
        std::unique_ptr<NoteBoxDisplay> box;
        if (controller != nullptr)
            box = std::make_unique<NoteBox>(sequencer, index, *controller, images);
        else
            box = std::make_unique<NoteBoxDisplay>(sequencer, index);
        areas.push_back(std::make_unique<NoteDisplayArea>(std::move(box)));
        addAndMakeVisible(*areas.back());
    }
    // Has to happen before placeAreas, which reads a pulse for every area without checking the
    // index.
    while (areas.size() > count)
        areas.pop_back();

    placeAreas(false);
}

void NotesDisplay::placeAreas(bool always)
{
    for (std::size_t i = 0; i < areas.size(); ++i)
    {
        auto& area = *areas[i];
        const auto relative = Coordinates::pulseArea(sequencer.pulses[i]);
        // Comes before the skip below, because a velocity can change while the rectangle stays the
        // same.
        area.getBox().refresh();
        if (! always && relative == area.relative)
            continue;

        area.relative = relative;
        // Whole pixels, edges rounded (so that touching pulses touch on screen): boxes without a
        // transform draw on the renderer's fast paths and can share their images.
        const auto width = static_cast<float>(getWidth());
        const auto height = static_cast<float>(getHeight());
        const auto x = juce::roundToInt(relative.getX() * width);
        const auto y = juce::roundToInt(relative.getY() * height);
        // At width 104 a pulse from 0.1 to 0.2 spans 10 to 21, and one starting at 0.2 begins at
        // 21. Rounding the width by itself would give 10 and leave a gap.
        const auto right = juce::roundToInt(relative.getRight() * width);
        const auto bottom = juce::roundToInt(relative.getBottom() * height);
        // Too short to see: two pixels wide, where it starts.
        area.setBounds(x, y, right - x > 1 ? right - x : 2, bottom - y);
    }
}

void NotesDisplay::resized()
{
    placeAreas(true);
}

void NotesDisplay::repaintSelected()
{
    for (const auto index : controller->selection)
        if (index >= 0 && static_cast<std::size_t>(index) < areas.size())
            areas[static_cast<std::size_t>(index)]->getBox().repaint();
}
} // namespace Kesh::GUI::Plugins::VelorinArp
