#pragma once

#include "editor/pianoroll/NoteImageCache.h"
#include "editor/pianoroll/PatternCoordinates.h"
#include "editor/pianoroll/NotePlayHeadListener.h"
#include "editor/pianoroll/PulseDrags.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "framework/events/Broadcaster.h"
#include "gui/lasso/Lasso.h"
#include "gui/widgets/Widget.h"

#include <limits>

namespace Kesh::GUI::Plugins::VelorinArp
{
class SeqController;

// The read-only box of one pulse (the pattern previews): filled and outlined in the note colour at
// the pulse's velocity. Message thread only.
class NoteBoxDisplay : public Widget
{
public:
    NoteBoxDisplay(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer, int index);

    void paint(juce::Graphics& g) override;

    // Which part of the box an event lands on (PulseDrags::DragMode); always the body here.
    virtual int getDragMode(const juce::MouseEvent& event) const;

    // The pulse the box shows; null between a removal and the next rebuild.
    const Pulse* getPulse() const;
    // Repaints the box when its pulse's velocity is not the one it last drew (an undo, a paste or
    // a load changed it in place).
    void refresh();

    Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    const int index;

protected:
    // The velocity drawn last; NaN before the first paint.
    float shownVelocity = std::numeric_limits<float>::quiet_NaN();
};

// A resize handle at one end of a note box: it shows nothing and only marks where a press resizes.
class NoteSizeDragger : public Widget
{
};

// The editable box of one pulse in the piano roll: it shows hover, selection and the play position
// and joins the selection when the lasso crosses it. Message thread only.
class NoteBox : public NoteBoxDisplay, public Lasso::Interface
{
public:
    // `images` holds the rendered looks shared with the other boxes of the display.
    NoteBox(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer, int index, SeqController& controller,
            NoteImageCache& images);

    void paint(juce::Graphics& g) override;
    void resized() override;
    // The left handle, else the right handle, else the body; the left one wins on a narrow box.
    int getDragMode(const juce::MouseEvent& event) const override;
    void lassoChanged() override;

    // Whether the play position was inside the pulse at the last tick.
    bool isPlaying() const { return playHeadListener.playing; }

    bool isHovered = false;
    bool isSelected = false;

private:
    void controllerChanged();
    // The fill (in the current brush of `g`) and the outline of the box.
    void paintShape(juce::Graphics& g, juce::Colour outline, float cornerRadius) const;

    SeqController& controller;
    NoteImageCache& images;
    NoteSizeDragger leftHandle;
    NoteSizeDragger rightHandle;
    GUI::Sequencer::NotePlayHeadIndexListener playHeadListener;
    Events::Listener controllerListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
