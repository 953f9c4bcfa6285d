/*
 * Tests the engine's play position against a note's span and repaints a component accordingly. The
 * playing flag keeps the last outcome, so leaving the note costs one more repaint and staying
 * outside costs none.
 */
#include "editor/pianoroll/NotePlayHeadListener.h"

#include <algorithm>

namespace Kesh::GUI::Sequencer
{
// The listener is given the member playHead, which is already set because it is declared first;
// the parameter has been moved from by then.
NotePlayHeadListenerBase::NotePlayHeadListenerBase(std::shared_ptr<Kesh::Sequencer::PlayHead> playHeadToUse,
                                                   juce::Component& toRepaint)
    : playHead(std::move(playHeadToUse)), component(toRepaint), playHeadListener(playHead, [this] { listener(); })
{
}

std::optional<double> NotePlayHeadListenerBase::getPositionInside() const
{
    if (playHead->state.load() != Kesh::Sequencer::insideSpan)
        return std::nullopt;

    const auto position = playHead->position.load();
    const auto note = getNote();
    // The end is exclusive, so where two notes touch only the later one is lit. A negative length
    // gives an empty span.
    if (note.start <= position && position < std::max(note.start + note.length, note.start))
        return position;
    return std::nullopt;
}

void NotePlayHeadListenerBase::listener()
{
    if (! getPositionInside().has_value())
    {
        if (playing)
        {
            playing = false;
            component.repaint();
        }
        return;
    }

    // Every call while inside, so that the highlight follows the moving position.
    playing = true;
    component.repaint();
}

// The play head is taken once, here; a listener does not follow the sequencer to a new one.
NotePlayHeadIndexListener::NotePlayHeadIndexListener(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencerToUse,
                                                     int indexToUse, juce::Component& toRepaint)
    : NotePlayHeadListenerBase(sequencerToUse.playHead, toRepaint), sequencer(sequencerToUse), index(indexToUse)
{
}

Ranges::Span<double> NotePlayHeadIndexListener::getNote() const
{
    if (index < 0 || static_cast<std::size_t>(index) >= sequencer.pulses.size())
        return {};
    return sequencer.pulses[static_cast<std::size_t>(index)].time;
}
} // namespace Kesh::GUI::Sequencer
