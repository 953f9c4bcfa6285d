#include "standalone/holder/ProcessorPlayer.h"

#include <algorithm>

namespace Kesh::Standalone
{
namespace
{
// Room for a busy block's MIDI, reserved once so that neither the collector's hand-over nor the
// processor's output grows the buffer on the audio thread.
constexpr size_t midiBufferBytes = 65536;

int countBits(const juce::BigInteger& bits)
{
    return bits.countNumberOfSetBits();
}

juce::AudioProcessor::BusesLayout layoutFor(int ins, int outs)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(ins));
    layout.outputBuses.add(juce::AudioChannelSet::canonicalChannelSet(outs));
    return layout;
}

int mainBusChannels(const juce::AudioProcessor& processor, bool isInput)
{
    const auto layout = processor.getBusesLayout();
    const auto& buses = isInput ? layout.inputBuses : layout.outputBuses;
    return buses.isEmpty() ? 0 : buses.getReference(0).size();
}
} // namespace

ProcessorPlayer::ProcessorPlayer(juce::AudioProcessor* processorToPlay, juce::AudioProcessLoadMeasurer* measurer)
    : processor(processorToPlay), loadMeasurer(measurer), pieces(midiBufferBytes),
      testSynth(std::make_unique<Audio::TestSynth>(16, true))
{
    incomingMidi.ensureSize(midiBufferBytes);
}

ProcessorPlayer::~ProcessorPlayer() = default;

void ProcessorPlayer::lockPlayer() noexcept
{
    while (lock.test_and_set(std::memory_order_acquire))
    {
    }
}

void ProcessorPlayer::unlockPlayer() noexcept
{
    lock.clear(std::memory_order_release);
}

void ProcessorPlayer::audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs,
                                                       int numOutputs, int numSamples, const juce::AudioIODeviceCallbackContext&)
{
    incomingMidi.clear();
    messageCollector.removeNextBlockOfMessages(incomingMidi, numSamples);

    const auto silence = [&]
    {
        for (int k = 0; k < numOutputs; ++k)
            if (outputs[k] != nullptr)
                juce::FloatVectorOperations::clear(outputs[k], numSamples);
    };

    const auto p = actualProcessorChannels;
    const auto totalChannels = std::max(p.ins, p.outs);
    // A device that never gave a usable rate or block size, or that calls with other channel counts
    // than it announced, gets silence: the channel list only covers what was announced.
    if (! processorReady || numOutputs < p.outs || (size_t) totalChannels > channels.size()
        || (p.ins > p.outs && tempBuffer.getNumChannels() < p.ins - p.outs))
    {
        silence();
        return;
    }

    // Device outputs the processor does not use stay silent.
    for (int k = p.outs; k < numOutputs; ++k)
        if (outputs[k] != nullptr)
            juce::FloatVectorOperations::clear(outputs[k], numSamples);

    // Samples [start, start + length) of the block, no longer than the prepared size, in place in
    // the device's outputs; extra inputs use the scratch channels, which hold one prepared block.
    const auto processPiece = [&](int start, int length, juce::MidiBuffer& midi)
    {
        const auto prepare = [&](int k, float* destination)
        {
            if (numInputs <= 0)
                juce::FloatVectorOperations::clear(destination, length);
            else
                juce::FloatVectorOperations::copy(destination, inputs[k % numInputs] + start, length);
        };

        // The processor's channels are the device's outputs, then scratch channels for extra
        // inputs; each holds its input, or silence where there is none.
        for (int k = 0; k < p.outs; ++k)
        {
            channels[(size_t) k] = outputs[k] + start;
            if (k < p.ins)
                prepare(k, channels[(size_t) k]);
            else
                juce::FloatVectorOperations::clear(channels[(size_t) k], length);
        }
        for (int k = p.outs; k < p.ins; ++k)
        {
            channels[(size_t) k] = tempBuffer.getWritePointer(k - p.outs);
            prepare(k, channels[(size_t) k]);
        }

        float* noChannels[1] = { nullptr };
        juce::AudioBuffer<float> buffer(channels.empty() ? noChannels : channels.data(), totalChannels, length);
        processor->processBlock(buffer, midi);
    };

    lockPlayer();

    if (processor->isSuspended())
    {
        unlockPlayer();
        silence();
        return;
    }

    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    // The device may deliver longer blocks than it announced at its start without restarting (JACK
    // after a buffer-size change): those are processed in pieces of the prepared size.
    pieces.run(numSamples, blockSize, incomingMidi, processPiece);
    const auto t1 = juce::Time::getMillisecondCounterHiRes();
    loadMeasurer->registerRenderTime(t1 - t0, numSamples);

    if (midiOutput != nullptr)
    {
        if (midiOutput->isBackgroundThreadRunning())
            midiOutput->sendBlockOfMessages(incomingMidi, juce::Time::getMillisecondCounterHiRes(), sampleRate);
        else
            midiOutput->sendBlockOfMessagesNow(incomingMidi);
    }

    unlockPlayer();
}

void ProcessorPlayer::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    const auto newRate = device->getCurrentSampleRate();
    const auto newBlockSize = device->getCurrentBufferSizeSamples();
    const NumChannels newDeviceChannels { countBits(device->getActiveInputChannels()), countBits(device->getActiveOutputChannels()) };

    lockPlayer();

    sampleRate = newRate;
    blockSize = newBlockSize;
    deviceChannels = newDeviceChannels;
    processorReady = false;
    // Until a layout is chosen the device's own counts stand, so the callback never reaches past the
    // device's channels.
    actualProcessorChannels = deviceChannels;
    resizeChannels();

    messageCollector.reset(sampleRate > 0.0 ? sampleRate : 44100.0);

    if (isPrepared)
        processor->releaseResources();

    if (sampleRate > 0.0 && blockSize > 0)
    {
        defaultProcessorChannels = { mainBusChannels(*processor, true), mainBusChannels(*processor, false) };
        actualProcessorChannels = findMostSuitableLayout();

        if (processor->getTotalNumInputChannels() != actualProcessorChannels.ins)
            processor->setChannelLayoutOfBus(true, 0, juce::AudioChannelSet::canonicalChannelSet(actualProcessorChannels.ins));
        if (processor->getTotalNumOutputChannels() != actualProcessorChannels.outs)
            processor->setChannelLayoutOfBus(false, 0, juce::AudioChannelSet::canonicalChannelSet(actualProcessorChannels.outs));
        processor->disableNonMainBuses();
        processor->setRateAndBufferSizeDetails(sampleRate, blockSize);
        processor->setProcessingPrecision(juce::AudioProcessor::singlePrecision);
        processor->prepareToPlay(sampleRate, blockSize);
        loadMeasurer->reset(sampleRate, blockSize);
        processorReady = true;
    }

    isPrepared = true;
    resizeChannels();
    unlockPlayer();
}

void ProcessorPlayer::audioDeviceStopped()
{
    lockPlayer();
    if (isPrepared)
        processor->releaseResources();
    sampleRate = 0.0;
    blockSize = 0;
    isPrepared = false;
    processorReady = false;
    if (tempBuffer.getNumChannels() != 1 || tempBuffer.getNumSamples() != 1)
        tempBuffer.setSize(1, 1);
    unlockPlayer();
}

void ProcessorPlayer::handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message)
{
    messageCollector.addMessageToQueue(message);
}

void ProcessorPlayer::setMidiOutput(juce::MidiOutput* output)
{
    if (output == midiOutput)
        return;
    lockPlayer();
    midiOutput = output;
    unlockPlayer();
}

void ProcessorPlayer::resizeChannels()
{
    const auto m = std::max({ deviceChannels.ins, deviceChannels.outs, actualProcessorChannels.ins, actualProcessorChannels.outs });
    channels.resize((size_t) m, nullptr);
    const auto samples = std::max(1, blockSize);
    if (tempBuffer.getNumChannels() != m || tempBuffer.getNumSamples() != samples)
        tempBuffer.setSize(m, samples);
}

ProcessorPlayer::NumChannels ProcessorPlayer::findMostSuitableLayout() const
{
    std::vector<NumChannels> candidates { deviceChannels };
    if (deviceChannels.ins <= 1)
    {
        candidates.push_back({ defaultProcessorChannels.ins, deviceChannels.outs });
        candidates.push_back({ deviceChannels.outs, deviceChannels.outs });
    }

    for (const auto& candidate : candidates)
        if (processor->checkBusesLayoutSupported(layoutFor(candidate.ins, candidate.outs)))
            return candidate;

    return candidates.front();
}
} // namespace Kesh::Standalone
