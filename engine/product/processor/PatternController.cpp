#include "engine/product/processor/PatternController.h"

#include "engine/product/processor/MidiCopy.h"
#include "engine/midi/MidiUtilities.h"
#include "framework/events/GarbageCollector.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Sequencer
{
PatternController::PatternController()
    : patternData (std::make_shared<PatternData>()),
      controlInput (Midi::makeBuffer()),
      slotOutput (Midi::makeBuffer()),
      pieceOutput (Midi::makeBuffer())
{
    // The audio thread may drop its references at any time; the collector frees the record on
    // the message thread.
    Events::GarbageCollector::getInstance().add (patternData);

    metaNotes.length = quantize;
    metaNotes.markers.push_back ({ 0.0, quantize, patternData, true });
}

PatternController::~PatternController() = default;

void PatternController::prepare (int maxBlockSize, double sampleRate)
{
    metaPlayer.prepare (maxBlockSize, sampleRate);
    slotPlayer.prepare (maxBlockSize, sampleRate);
}

bool PatternController::isControlMessage (const juce::MidiMessageMetadata&) const
{
    return false;
}

void PatternController::handleControlMessage (const juce::MidiMessageMetadata&, const Audio::BlockView&, PlaybackSlots&)
{
}

void PatternController::cancelPendingSwitch (LiveSlots& live) noexcept
{
    patternData->done = true;
    live.queued.store (-1);
}

void PatternController::request (int slot, bool transportPlays, PlaybackSlots& entry) noexcept
{
    auto& live = *entry.live;

    if (! transportPlays)
    {
        if (const auto c = (int) entry.slots.size(); c > 0)
            live.current.store (slot % c);
        live.queued.store (-1);
        *patternData = { slot, true };
        return;
    }

    *patternData = { slot, false };
    live.queued.store (slot);
}

void PatternController::drainQueue (LiveSlots& live, juce::MidiBuffer* destination)
{
    if (live.queue.looksEmpty())
        return;

    live.queue.lock();
    const auto count = juce::jlimit (0, Midi::MessageQueue::capacity, live.queue.count.load());
    for (int i = 0; i < count; ++i)
    {
        // An entry is only read here: a message on the heap is freed by the writer that
        // overwrites it (or with the record), never on the audio thread. One that large is not
        // passed on either, as it could outgrow the buffer's reserved storage.
        const auto& message = live.queue.messages[(size_t) i];
        if (destination != nullptr && message.getRawDataSize() <= Midi::maxInlineMessageSize)
            destination->addEvent (message, 0);
    }
    live.queue.count = 0;
    live.queue.unlock();
}

void PatternController::render (const Audio::BlockView& stretch, PlaybackSlots& entry, juce::MidiBuffer& stretchEvents,
                                const std::vector<NoteIndex>* indexes)
{
    auto& live = *entry.live;

    Midi::copyEvents (controlInput, stretchEvents);

    if (! live.enable.load())
    {
        controlInput.clear();
        return;
    }

    // Messages queued before a jump belong to the old position.
    if (stretch.jumped)
        drainQueue (live, nullptr);

    setQuantize (live.quantize.load());

    drainQueue (live, &stretchEvents);

    pieceOutput.clear();
    int split = 0;

    for (const auto metadata : controlInput)
    {
        if (! isControlMessage (metadata))
            continue;

        handleControlMessage (metadata, stretch, entry);
        if (const auto p = metadata.samplePosition; p > split && p < stretch.count)
        {
            playSlot (stretch.part (split, p - split), entry, indexes);
            Midi::addEventsWithOffset (pieceOutput, slotOutput, split);
            split = p;
        }
    }

    if (stretch.count - split > 0)
    {
        playSlot (stretch.part (split, stretch.count - split), entry, indexes);
        Midi::addEventsWithOffset (pieceOutput, slotOutput, split);
    }

    controlInput.swapWith (pieceOutput);
}

void PatternController::setQuantize (double beats) noexcept
{
    quantize = std::isfinite (beats) && beats > 0.0 ? beats : 1.0;
    metaNotes.length = quantize;
    metaNotes.markers.front().length = quantize;
}

bool PatternController::renderIfQuiet (const Audio::BlockView& stretch, PlaybackSlots& entry, double beats,
                                       const std::vector<NoteIndex>* indexes)
{
    auto& live = *entry.live;
    if (! NotePlayer::areSteadyViewsAllowed())
        return false;

    // Without patterns nothing is played: only the stretch's own events, and it has none.
    if (! live.enable.load())
    {
        controlInput.clear();
        return true;
    }

    // Queued messages, a pending switch (the meta slot then plays) or a current slot that render
    // would first put back in range all need render.
    const auto c = (int) entry.slots.size();
    const auto current = live.current.load();
    if (stretch.jumped || ! live.queue.looksEmpty() || ! patternData->done || c == 0 || current >= c)
        return false;

    const auto slot = juce::jmax (0, current);
    if (! slotPlayer.renderIfSteady (stretch, entry.slots[(size_t) slot], indexOf (indexes, slot)))
        return false;

    if (beats != quantize)
        setQuantize (beats);
    Midi::clearIfAny (controlInput);
    Midi::clearIfAny (slotOutput);
    Midi::clearIfAny (pieceOutput);
    return true;
}

void PatternController::playSlot (const Audio::BlockView& view, PlaybackSlots& entry, const std::vector<NoteIndex>* indexes)
{
    // With no switch pending the meta slot has nothing to fire (its marker is done and it holds no
    // notes), so rendering it would change nothing: skipping it halves the stretch's cost.
    const auto pending = ! patternData->done;
    if (pending)
    {
        // The meta slot starts at song position 0, or below a view that reaches under it (a
        // host's count-in) on the boundary at or before the view's lowest position: the same
        // boundaries, but slot times that never go negative, where they would not wrap.
        auto lowest = view.position (0);
        if (! view.transport->ascending)
            for (int i = 1; i < view.count; ++i)
                lowest = std::min (lowest, view.position (i));
        metaPlayer.restartAt (lowest < 0.0 ? std::floor (lowest / quantize) * quantize : 0.0);
        metaPlayer.render (view, metaNotes, true, true, quantize);
    }

    slotOutput.clear();
    int done = 0;

    for (const auto& point : metaPlayer.getSwitchPoints())
    {
        if (! pending || ! view.transport->isPlaying())
            break;

        done += renderSlot (view, entry, done, point.sample, indexes);

        auto& live = *entry.live;
        if (const auto c = (int) entry.slots.size(); c > 0)
            live.current.store (point.slot % c);
        live.queued.store (-1);

        // The boundary itself, not the first sample at or after it, so that the new slot stays
        // on the grid: a marker fires within a sample (or the meta slot's small slack) of it.
        slotPlayer.restartAt (std::round (view.position (point.sample) / quantize) * quantize);
    }

    renderSlot (view, entry, done, view.count, indexes);
}

int PatternController::renderSlot (const Audio::BlockView& view, PlaybackSlots& entry, int from, int to,
                                   const std::vector<NoteIndex>* indexes)
{
    if (to - from <= 0)
        return to - from;

    const auto piece = view.part (from, to - from);
    const auto c = (int) entry.slots.size();
    auto& live = *entry.live;

    if (c == 0)
    {
        slotPlayer.render (piece, silence, false, false, 0.0);
    }
    else
    {
        if (live.current.load() >= c)
        {
            live.current.store (c - 1);
            live.queued.store (-1);
        }
        const auto current = juce::jmax (0, live.current.load());
        slotPlayer.render (piece, entry.slots[(size_t) current], indexOf (indexes, current));
    }

    Midi::addEventsWithOffset (slotOutput, slotPlayer.getOutput(), from);
    return to - from;
}
} // namespace Kesh::Sequencer

namespace Kesh::Audio::Plugins::VelorinArp
{
MidiMetaSlot::~MidiMetaSlot() = default;
} // namespace Kesh::Audio::Plugins::VelorinArp
