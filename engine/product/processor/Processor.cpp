#include "engine/product/processor/Processor.h"

#include "engine/midi/MidiUtilities.h"
#include "engine/product/processor/MidiCopy.h"
#include "engine/product/processor/VoiceCount.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
static_assert (Transport::minTempo == Sequencer::BPMParameter::minBpm && Transport::maxTempo == Sequencer::BPMParameter::maxBpm,
               "a host's tempo is held to the range of the engine's own");

Processor::Processor()
    : params (&stateRef->params),
      live (&stateRef->livePatterns.live),
      channelScratch (Midi::makeBuffer()),
      inputCopy (Midi::makeBuffer()),
      arpInput (Midi::makeBuffer()),
      passThrough (Midi::makeBuffer()),
      blockOutput (Midi::makeBuffer()),
      segmentInput (Midi::makeBuffer()),
      padCarry (Midi::makeBuffer()),
      midiMap (&stateRef->midiMap),
      midiPlayer (stateRef->midiPlayer),
      segmentResult (Midi::makeBuffer()),
      arpOutput (Midi::makeBuffer()),
      stretchBuffer (Midi::makeBuffer()),
      pluginEdition (isPluginInstance()),
      synthFeed (readVoiceCount())
{
    // Two entries before the first block: one here and one from the listener's first call.
    writeSlots();
    seqListener.callback = [this] { writeSlots(); };
    live->broadcaster.add (seqListener);
    writeSlots();
}

Processor::~Processor() = default;

void Processor::writeSlots()
{
    auto& entry = slotRing.getWriteEntry();
    // Element-wise assignment reuses the entry's slots; the audio thread holds another entry.
    entry.playback.slots = live->slots.slots;
    entry.playback.live = live->slots.live;
    entry.indexes.resize (entry.playback.slots.size());
    for (size_t i = 0; i < entry.indexes.size(); ++i)
        entry.indexes[i].build (entry.playback.slots[i].notes);
    slotRing.publish();

    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails {}.withNonParameterStateChanged (true));
}

bool Processor::producesMidi() const
{
    return true;
}

bool Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (isMidiEffect())
        return true;

    // A disabled input bus counts as none.
    const auto& inputs = layouts.inputBuses;
    const auto inputOk = inputs.isEmpty() || (inputs.size() == 1 && (inputs[0].size() == 2 || inputs[0].isDisabled()));
    const auto& outputs = layouts.outputBuses;
    const auto outputOk = outputs.size() == 1 && outputs[0].size() == 2;
    return inputOk && outputOk;
}

void Processor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (! pluginEdition)
        synthFeed.prepare (getTotalNumOutputChannels(), maximumBlockSize, sampleRate);

    transportRecord.prepare (maximumBlockSize, sampleRate);
    live->transport.playing.store (true);
    midiPlayer.prepare (maximumBlockSize, sampleRate);
    controller.prepare (maximumBlockSize, sampleRate);
}

//==================================================================================================
void Processor::updateClock (int n)
{
    auto& transport = live->transport;
    const auto& player = stateRef->midiPlayer;

    // The stores below are only polled by the editor: release order is all they need, and it costs
    // no fence per store.
    hostPosition.update (getPlayHead(), n, transportRecord.sampleRate);
    const auto& position = hostPosition.getCurrent();
    const auto tempoSync = params->tempoSync.parameter->get();

    if (! pluginEdition || tempoSync)
    {
        if (position)
            if (const auto bpm = Transport::usableTempo (position->getBpm()))
                transport.bpm.value.store ((float) *bpm, std::memory_order_release);
    }
    else if (const auto bpm = params->bpm.parameter->get(); bpm >= 1.0f)
    {
        transport.bpm.value.store (bpm, std::memory_order_release);
    }

    if (pluginEdition)
        transport.freeRunning.store (! tempoSync, std::memory_order_release);

    const auto hostRuns = hostPosition.hasPlayHead() && position && (player.active.load() || position->getIsPlaying());

    if (hostRuns && ! transport.freeRunning.load())
    {
        // A host without a usable tempo runs at the engine's last one.
        transportRecord.updateFrom (position, n, transport.bpm.value.load());
        transport.bpm.value.store ((float) transportRecord.getTempo(), std::memory_order_release);
        transport.playing.store (transportRecord.isPlaying(), std::memory_order_release);
    }
    else
    {
        // The engine runs while the host is stopped or absent.
        if (! hostRuns)
            transport.playing.store (true, std::memory_order_release);

        auto& info = transportRecord.info;
        const double tempo = transport.bpm.value.load();
        info.setBpm (tempo);
        transportRecord.beatsPerSample = transportRecord.stepAt (tempo);
        info.setIsPlaying (transport.playing.load());
        // The engine's clock has no loop, whatever loop the host reported last.
        info.setIsLooping (false);

        const auto engineSample = transport.timeInSamples.load();
        if (info.getTimeInSamples().orFallback (0) != engineSample)
        {
            info.setTimeInSamples (engineSample);
            transportRecord.forceJump = true;
        }
        info.setPpqPosition (transport.ppqPosition.load());
        transportRecord.update (nullptr, n);
    }

    transport.ppqPosition.store (transportRecord.nextPosition, std::memory_order_release);
    transport.timeInSamples.store (transportRecord.info.getTimeInSamples().orFallback (0), std::memory_order_release);
}

bool Processor::takeInput (const juce::MidiBuffer& midi, int n)
{
    auto& pending = stateRef->livePatterns.pendingMidi;
    if (Midi::isEmpty (midi) && pending.looksEmpty())
    {
        // Most blocks bring nothing.
        Midi::clearIfAny (inputCopy);
        Midi::clearIfAny (arpInput);
        Midi::clearIfAny (passThrough);
        return false;
    }

    // Only three-byte messages enter the engine. A host's event outside the block is kept, at
    // the block's first or last sample, so that a late note-off still ends its note.
    inputCopy.clear();
    if (n > 0)
        for (const auto metadata : midi)
            if (metadata.numBytes == 3)
                inputCopy.addEvent (metadata.data, 3, juce::jlimit (0, n - 1, metadata.samplePosition));

    if (! pending.looksEmpty())
    {
        pending.lock();
        const auto count = juce::jlimit (0, PendingMidi::capacity, pending.count.load());
        for (int i = 0; i < count; ++i)
        {
            // Only read: a message on the heap is freed by the writer that overwrites the entry
            // (or with the queue), never on the audio thread.
            const auto& message = pending.messages[(size_t) i];
            if (message.getRawDataSize() == 3 && n > 0)
                inputCopy.addEvent (message, 0);
        }
        pending.count = 0;
        pending.unlock();
    }

    Midi::forceChannelOne (channelScratch, inputCopy);

    arpInput.clear();
    passThrough.clear();
    for (const auto metadata : inputCopy)
    {
        const auto* data = metadata.data;
        if (Midi::isNoteMessage (data[0]) || Midi::isController (data, metadata.numBytes, 64))
            arpInput.addEvent (data, metadata.numBytes, metadata.samplePosition);
        else
            passThrough.addEvent (data, metadata.numBytes, metadata.samplePosition);
    }
    return true;
}

void Processor::handleLearn()
{
    auto& learn = midiMap->learn.state;
    if (! learn.learning.load())
        return;

    for (const auto metadata : arpInput)
    {
        if (Midi::isNoteOn (metadata.data, metadata.numBytes))
        {
            learn.learnedNote.store (metadata.data[1]);
            learn.learning.store (false);
            break;
        }
    }

    // Only the key strokes are held back: releases and the pedal still reach the arpeggiator, so
    // that nothing held before learning was armed stays stuck.
    channelScratch.clear();
    for (const auto metadata : arpInput)
        if (! Midi::isNoteOn (metadata.data, metadata.numBytes))
            channelScratch.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
    arpInput.swapWith (channelScratch);
}

int Processor::padOf (const juce::MidiMessageMetadata& event) const noexcept
{
    if (Midi::isNoteOn (event.data, event.numBytes))
        for (int k = 0; k < MIDIMap::numPads; ++k)
            if (padNotes[(size_t) k] == event.data[1])
                return k;
    return -1;
}

void Processor::process (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) KESH_NONBLOCKING
{
    const auto n = audio.getNumSamples();
    audio.clear();

    auto* snapshot = slotRing.take();
    jassert (snapshot != nullptr); // construction published twice
    if (snapshot == nullptr)
    {
        midi.clear();
        return;
    }
    currentEntry = &snapshot->playback;
    currentIndexes = &snapshot->indexes;

    stateRef->midiPlayer.bypassed.store (stateRef->bypassed, std::memory_order_release);

    updateClock (n);
    const BlockView block (transportRecord);

    if (takeInput (midi, block.count))
        handleLearn();

    if (Midi::isEmpty (arpInput) && Midi::isEmpty (passThrough) && renderQuietBlock (block))
    {
        Midi::clearIfAny (midi);
        feedSynth (audio, midi);
        return;
    }

    blockOutput.clear();
    segmentInput.clear();
    padCarry.clear();
    int last = 0;

    // One reading of the pads for the whole block, so that every look at them agrees (none is
    // needed without input).
    if (! Midi::isEmpty (arpInput))
        for (int k = 0; k < MIDIMap::numPads; ++k)
            padNotes[(size_t) k] = midiMap->assignments[(size_t) k].note.load();

    // A pad takes effect from its own sample: the segment before it is rendered without its
    // request, and the keys at the pad's sample (before it in the buffer) go with the segment
    // after it.
    int groupSample = -1;
    int padsAhead = 0; // pads still to come at groupSample
    const auto end = arpInput.end();
    for (auto it = arpInput.begin(); it != end; ++it)
    {
        const auto metadata = *it;
        const auto p = metadata.samplePosition;
        if (p != groupSample)
        {
            groupSample = p;
            padsAhead = 0;
            for (auto next = it; next != end && (*next).samplePosition == p; ++next)
                padsAhead += padOf (*next) >= 0 ? 1 : 0;
        }

        if (const auto pad = padOf (metadata); pad >= 0)
        {
            --padsAhead;
            renderSegment (blockOutput, last, p - last, block);
            stateRef->requestedSlot.store (pad);
            Midi::addEventsWithOffset (segmentInput, padCarry, 0);
            padCarry.clear();
            last = p;
        }
        else if (padsAhead > 0)
        {
            padCarry.addEvent (metadata.data, metadata.numBytes, 0);
        }
        else
        {
            segmentInput.addEvent (metadata.data, metadata.numBytes, p - last);
        }
    }
    renderSegment (blockOutput, last, block.count - last, block);

    Midi::addEventsWithOffset (blockOutput, passThrough, 0);
    Midi::forceChannelOne (channelScratch, blockOutput);

    // Copied rather than swapped: the host's buffer keeps its own storage and ours keep theirs.
    midi.clear();
    Midi::addEventsWithOffset (midi, blockOutput, 0);

    feedSynth (audio, midi);
}

void Processor::feedSynth (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi)
{
    if (pluginEdition)
        return;

    synthFeed.process (audio, midi,
                       { stateRef->synthPreset.params, params->tune.parameter->get(), stateRef->bypassed,
                         transportRecord.getTempo(), stateRef->outputLevel });
}

bool Processor::renderQuietBlock (const BlockView& block)
{
    // Everything renderSegment would find in an empty segment, in its order; nothing is changed
    // before the pattern has been found to play nothing here.
    if (block.count <= 0 || block.jumped || stateRef->requestedSlot.load (std::memory_order_acquire) >= 0)
        return false;

    // The player does not feed the chord, and neither tracker has a change of state to report.
    auto& player = stateRef->midiPlayer;
    const auto playerActive = player.active.load();
    const auto playerPlays = ! player.bypassed.load() && playerActive && player.playing.load() && block.transport->isPlaying();
    if (playerPlays || playerTracker.isActive() || ! liveTracker.isActive())
        return false;

    // Neither the transposition nor the octave range changed (either would re-send what sounds),
    // and the output stays on its side.
    const auto amount = transposeAmount (playerActive);
    const auto range = noteRange();
    if (amount != transposer.amount || transposer.mappingChanged || range.low != noteLimiter.low || range.high != noteLimiter.high
        || noteLimiter.mappingChanged || isArpeggioOn() != outputSelector.isArpeggioOn())
        return false;

    auto& entry = *currentEntry;
    const auto quantize = Params::quantizeBeatsOf (params->quantize.parameter->getIndex());
    if (! controller.renderIfQuiet (block, entry, quantize, currentIndexes))
        return false;

    entry.live->quantize.store (quantize, std::memory_order_release);
    chord.range = { range.low, juce::jmax (range.low, range.high) };
    return true;
}

//==================================================================================================
inline int Processor::transposeAmount (bool playerActive) const noexcept
{
    const auto semitones = playerActive ? params->key.parameter->getIndex() : params->transpose.parameter->get();
    return semitones + 12 * params->octave.parameter->get();
}

inline Processor::NoteRange Processor::noteRange() const noexcept
{
    const auto octaves = stateRef->octaveRange.range.load();
    return { 12 * octaves.low, 12 * octaves.high };
}

inline bool Processor::isArpeggioOn() const noexcept
{
    return ! stateRef->bypassed && params->arpActive.parameter->getIndex() > 0;
}

void Processor::renderSegment (juce::MidiBuffer& output, int start, int length, const BlockView& block)
{
    if (length <= 0)
        return;

    const auto segment = block.part (start, length);
    auto& player = stateRef->midiPlayer;
    auto& entry = *currentEntry;
    const auto playerActive = player.active.load();
    const auto playerPlays = ! player.bypassed.load() && playerActive && player.playing.load() && segment.transport->isPlaying();

    if (! playerPlays)
    {
        playerTracker.process (segmentInput, false, false);
        liveTracker.process (segmentInput, true, false);
    }
    else
    {
        // The player is the chord source: the keyboard's notes of this segment are dropped.
        segmentInput.clear();
        liveTracker.process (segmentInput, false, false);

        auto& notePlayer = midiPlayer.getNotePlayer();
        notePlayer.render (segment, midiPlayer.takeSlot());
        for (const auto metadata : notePlayer.getOutput())
            if (metadata.samplePosition < length)
                segmentInput.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
        playerTracker.process (segmentInput, true, true);
    }

    sustain.process (segmentInput);

    const auto amount = transposeAmount (playerActive);
    if (amount != transposer.amount)
    {
        transposer.amount = amount;
        transposer.mappingChanged = true;
    }
    transposer.process (segmentInput);

    const auto [low, high] = noteRange();
    if (low != noteLimiter.low || high != noteLimiter.high)
    {
        noteLimiter.low = low;
        noteLimiter.high = high;
        noteLimiter.mappingChanged = true;
    }
    noteLimiter.process (segmentInput);

    entry.live->quantize.store (Params::quantizeBeatsOf (params->quantize.parameter->getIndex()), std::memory_order_release);

    chord.range = { low, juce::jmax (low, high) };

    arpOutput.clear();
    stretchBuffer.clear();
    int last = 0;
    bool anyNote = false;
    const auto retrigger = params->retrigger.parameter->get();

    // The rows are rebuilt when they are next needed, so that keys struck at one sample rebuild
    // them once: a rebuild only reads the held keys and the range, and until it is due only keys
    // that would rebuild the rows again are taken.
    bool rebuildDue = false;
    const auto rebuildIfDue = [this, &rebuildDue] {
        if (rebuildDue)
            chord.rebuild();
        rebuildDue = false;
    };

    for (const auto metadata : segmentInput)
    {
        const auto* data = metadata.data;
        const auto p = metadata.samplePosition;

        if (! Midi::isNoteMessage (data[0]))
        {
            stretchBuffer.addEvent (data, metadata.numBytes, p - last);
            continue;
        }

        // The stretch before the key is rendered with the chord (and request) from before it, so
        // that a key takes effect at its own sample wherever the host cut the block.
        if (p > last)
            rebuildIfDue();
        renderPattern (arpOutput, last, p - last, segment);
        anyNote = true;
        last = p;

        const auto pressed = Midi::isNoteOn (data, metadata.numBytes);
        if (! pressed)
            rebuildIfDue(); // from the keys as they were before the release
        if (pressed)
            chord.press (data[1]);
        else
            chord.release (data[1]);

        // A release that leaves other keys held keeps the map: the arpeggio goes on with the chord
        // it had until a key is pressed or all are released.
        if (playerActive || pressed || chord.isEmpty())
            rebuildDue = true;

        // A retrigger restarts the pattern that is to play: the pending switch's slot when there
        // is one. A request not yet taken (a pad at this sample) already restarts, and stays.
        if (retrigger && pressed)
        {
            const auto queued = entry.live->queued.load();
            auto none = -1;
            stateRef->requestedSlot.compare_exchange_strong (none, queued >= 0 ? queued : entry.live->current.load());
        }
    }
    rebuildIfDue();
    renderPattern (arpOutput, last, length - last, segment);

    outputSelector.select (isArpeggioOn(), segmentInput, arpOutput, length, segmentResult);
    segmentResult.swapWith (segmentInput);

    if (anyNote)
        chord.publish (stateRef->guiMapping);

    Midi::addEventsWithOffset (output, segmentInput, start);
    segmentInput.clear();
}

void Processor::renderPattern (juce::MidiBuffer& output, int start, int length, const BlockView& segment)
{
    if (length <= 0)
        return;

    const auto stretch = segment.part (start, length);
    auto& entry = *currentEntry;

    // A jump first drops the switch that was pending at the old position; a request made in the
    // same stretch then still counts.
    if (stretch.jumped)
        controller.cancelPendingSwitch (*entry.live);

    // Looked at first, so that a block without a request costs no exchange.
    if (stateRef->requestedSlot.load (std::memory_order_acquire) >= 0)
        if (const auto requested = stateRef->requestedSlot.exchange (-1); requested >= 0)
            controller.request (requested, stretch.transport->isPlaying(), entry);

    controller.render (stretch, entry, stretchBuffer, currentIndexes);
    rowMapper.map (controller.getRendered(), chord.getRowNotes(), stretchBuffer);

    Midi::addEventsWithOffset (output, stretchBuffer, start);
    stretchBuffer.clear();
}
} // namespace Kesh::Audio::Plugins::VelorinArp
