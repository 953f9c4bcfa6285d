#pragma once

#include "engine/product/ui/PlayHeadListener.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace Kesh::GUI::Sequencer
{
// Lights a note up while the engine's play position lies inside it: on every tick on which the
// shared play head moved or started or stopped it repaints the component, as long as the position
// is inside the note, and once more when it leaves. Message thread; it only loads the play head's
// atomics.
class NotePlayHeadListenerBase
{
public:
    NotePlayHeadListenerBase(std::shared_ptr<Kesh::Sequencer::PlayHead> playHead, juce::Component& toRepaint);
    virtual ~NotePlayHeadListenerBase() = default;

    NotePlayHeadListenerBase(const NotePlayHeadListenerBase&) = delete;
    NotePlayHeadListenerBase& operator=(const NotePlayHeadListenerBase&) = delete;

    // The span {start, length} of the note, as fractions of the pattern.
    virtual Ranges::Span<double> getNote() const = 0;

    // The play position as a fraction of the pattern while the play head runs inside the note's
    // span [start, max(start + length, start)); nothing otherwise.
    std::optional<double> getPositionInside() const;

    // Whether the note was lit at the last change seen.
    bool playing = false;

private:
    void listener();

    std::shared_ptr<Kesh::Sequencer::PlayHead> playHead;
    juce::Component& component;
    // Declared last: unregistered from the tick before what it calls goes.
    Kesh::Sequencer::PlayHeadListener playHeadListener;
};

// Follows the pulse at an index of a sequencer, so the test sees every edit of that pulse. An index
// that names no pulse (between a removal and the next rebuild) is never lit.
class NotePlayHeadIndexListener : public NotePlayHeadListenerBase
{
public:
    NotePlayHeadIndexListener(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer, int index,
                              juce::Component& toRepaint);

    Ranges::Span<double> getNote() const override;

private:
    Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    int index;
};
} // namespace Kesh::GUI::Sequencer
