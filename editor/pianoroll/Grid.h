#pragma once

#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "framework/events/ValueListener.h"
#include "gui/widgets/Widget.h"

#include <memory>
#include <vector>

namespace Kesh::GUI::Plugins::VelorinArp
{
class SeqController;

// One cell of the grid behind the notes: an outline in the scheme's "GridColor" whose thickness
// follows the cell's size relative to the editor. Message thread only.
class GridBox : public Widget
{
public:
    void paint(juce::Graphics& g) override;
    // Picks "DefaultStroke", "ThinStroke" or "ThinnerStroke" by the cell's width relative to the
    // editor's width.
    void resized() override;

    float stroke = 0.0f;
};

// The grid of the piano roll: eleven rows of G cells, G being the sequencer's grid division, and
// the pencil's state. It takes no clicks; the piano roll handles every mouse event and calls the two
// pencil operations. Message thread only.
class Grid : public Widget
{
public:
    // The pencil's removals go through the controller, which keeps the selection and hover right.
    explicit Grid(SeqController& controller);
    ~Grid() override;

    // Lays the cells out in eleven rows that share the height, each row's cells sharing the width.
    void resized() override;

    // The pencil's erase and draw at `cellArea`: each removes the pulses of the cell's row that
    // cover its centre; drawing then adds a one-cell pulse. Each change announces the pattern and
    // commits "Remove" or "Create" from the grid. removeNoteAt returns whether it removed any.
    bool removeNoteAt();
    void createNoteAt();

    const std::vector<std::unique_ptr<GridBox>>& getCells() const { return cells; }

    // What the pencil draws into: the cell last touched as fractions of the grid (all zero when the
    // pointer was over no cell), and whether the stroke draws (0), erases (1) or is undecided (2).
    juce::Rectangle<double> cellArea;
    int pencilMode = 2;

    static constexpr int draw = 0;
    static constexpr int erase = 1;
    static constexpr int undecided = 2;

private:
    class CachedCells;

    void rebuildCells();
    void updateOutlineRegion();
    // Removes the pulses of the cell area's row that cover its centre; returns whether it did.
    bool removeCovering();

    SeqController& controller;
    Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    std::vector<std::unique_ptr<GridBox>> cells;
    // Where the cells draw: a band along every row and column edge, as wide as the outlines reach
    // into the cells (strokes and rounded corners); the cell interiors stay empty.
    juce::RectangleList<int> outlineRegion;
    // Declared last: it calls back into everything above.
    Events::ValueListenerDetails::Listener<int> gridListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
