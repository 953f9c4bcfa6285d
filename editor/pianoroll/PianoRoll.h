#pragma once

#include "editor/pianoroll/Grid.h"
#include "editor/pianoroll/NotesDisplay.h"
#include "engine/product/ui/KeyboardState.h"
#include "engine/product/ui/UIState.h"
#include "framework/events/ValueListener.h"
#include "gui/keyboard/Listener.h"
#include "gui/lasso/Lasso.h"
#include "gui/widgets/Widget.h"

#include <optional>

namespace Kesh::GUI::Plugins::VelorinArp
{
class SeqController;

// The editing surface of the edited pattern: the grid, the lasso layer and the notes, with every
// mouse gesture and key command that edits the pulses. All edits go through the pattern's sequence
// controller and are committed, so the engine plays them from its next block; a mouse gesture
// becomes one undo step "Piano Roll", and one that changes nothing records none. It draws nothing
// of its own. Message thread only.
class PianoRoll : public Widget
{
public:
    // Registers the twelve key commands on the map; destroying the piano roll removes them. The
    // controller and the map must outlive the piano roll.
    PianoRoll(SeqController& controller, Keyboard::Map& keyMap);
    // A gesture still open (the piano roll is replaced while the button is held) is closed as a
    // mouse up would close it, without touching the controller, which may already be gone.
    ~PianoRoll() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void resized() override;

    // Closes what a gesture left pending (lasso, duplicate, drag copy, overlaps) before a key
    // command changes the brush, with the brush still at its old value.
    void endBrushEdit();

    // The brush the mouse uses now: velocity while Z is held alone, else the stored one.
    int getEffectiveBrush() const;
    // The cursor the current brush and drag mode show.
    juce::MouseCursor getBrushCursor() const;

    Grid& getGrid() { return grid; }
    NotesDisplay& getNotesDisplay() { return notesDisplay; }
    Lasso::Display& getLasso() { return lasso; }

private:
    // The note area under the point, in the notes display's order; null when none.
    NoteDisplayArea* findNoteAt(juce::Point<int> position) const;
    void updateHover(const juce::MouseEvent& event);
    // Whether the stored pencil draws (it does unless Z is held alone).
    bool isPencilStroke() const;
    void pencilStep(const juce::MouseEvent& event);
    void velocityDrag(double fy);
    void cursorDrag(double fx, double fy);
    void duplicateSelection();
    // The end-of-gesture clean-up: duplicate flag, pulses outside the pattern, drag copy. Returns
    // whether pulses were removed.
    bool releaseDrag();
    // Cuts overlapping pulses and removes the ones left too short; returns whether the list changed.
    bool clearOverlaps();
    // What a mouse up and a brush change close: the drag, the overlaps (after a drag, or anyway),
    // one "Clear Overlaps" commit when that changed the pattern, and the gesture.
    void finishGesture(bool clearOverlapsAnyway);
    void closeGesture();
    void registerKeys();
    void setBrush(int brush);

    bool dragged = false;
    SeqController& controller;
    Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    Audio::Plugins::VelorinArp::UIState& uiState;
    Audio::Plugins::VelorinArp::BrushParam brush;
    Audio::Plugins::VelorinArp::SnapParam snap;
    // The note area under the pointer at the last move or press; cleared when the area goes.
    juce::Component::SafePointer<NoteDisplayArea> hovered;
    int dragMode;
    // Whether a mouse down opened the gesture transaction that its mouse up has not closed yet.
    bool gestureOpen = false;
    // Made on first use.
    mutable std::optional<juce::MouseCursor> pencilCursor;
    mutable std::optional<juce::MouseCursor> velocityCursor;
    NotesDisplay notesDisplay;
    Grid grid;
    Lasso::Display lasso;
    Keyboard::Listener keyListener;
    // Declared last: it calls back into everything above.
    Events::ValueListenerDetails::Listener<int> brushListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
