#pragma once

#include "editor/pianoroll/NoteBox.h"
#include "editor/pianoroll/NoteImageCache.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "framework/events/Broadcaster.h"
#include "gui/widgets/Widget.h"

#include <memory>
#include <vector>

namespace Kesh::GUI::Plugins::VelorinArp
{
class SeqController;

// Where one pulse is drawn: the area at position i of a notes display shows pulse i, with its note
// box inside, a pixel short of the right and bottom edges. Message thread only.
class NoteDisplayArea : public Widget
{
public:
    explicit NoteDisplayArea(std::unique_ptr<NoteBoxDisplay> box);

    void resized() override;

    NoteBoxDisplay& getBox() const { return *box; }

    // The relative rectangle last applied; none at first.
    juce::Rectangle<float> relative { -1.0f, -1.0f, -1.0f, -1.0f };

private:
    std::unique_ptr<NoteBoxDisplay> box;
};

// One box per pulse of a pattern, placed by the pulse's span and row. With a controller (the piano
// roll) the boxes are editable note boxes; without one (a pattern preview) read-only ones. A change
// of the pattern adds or deletes only the boxes for the difference in pulse count, moves only the
// boxes whose rectangle changed and repaints those whose velocity changed. Boxes lie on whole pixels.
// Message thread only.
class NotesDisplay : public Widget
{
public:
    NotesDisplay(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer, SeqController* controller);

    void resized() override;

    const std::vector<std::unique_ptr<NoteDisplayArea>>& getAreas() const { return areas; }

private:
    void rebuildAreas();
    void placeAreas(bool always);
    void repaintSelected();

    Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    SeqController* controller;
    // Declared before the boxes that draw with it.
    NoteImageCache images;
    std::vector<std::unique_ptr<NoteDisplayArea>> areas;
    // The play head the boxes watch; a paste gives the pattern a new one.
    std::shared_ptr<Kesh::Sequencer::PlayHead> watchedPlayHead;
    Events::Listener stepsListener;
    Events::Listener repaintListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
