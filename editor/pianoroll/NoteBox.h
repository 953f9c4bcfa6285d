#pragma once

#include "editor/pianoroll/NotePlayHeadListener.h"
#include "editor/pianoroll/PulseDrags.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "framework/events/Broadcaster.h"
#include "gui/lasso/Lasso.h"
#include "gui/widgets/Widget.h"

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
    const Kesh::Sequencer::TimedEvent<Kesh::Sequencer::NoteEvent>* getPulse() const;

    Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    const int index;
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
    NoteBox(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer, int index, SeqController& controller);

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

    SeqController& controller;
    NoteSizeDragger leftHandle;
    NoteSizeDragger rightHandle;
    GUI::Sequencer::NotePlayHeadIndexListener playHeadListener;
    Events::Listener controllerListener;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
