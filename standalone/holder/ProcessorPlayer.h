#pragma once

#include "audio/synth/TestSynth.h"
#include "standalone/holder/BlockPieces.h"
#include "standalone/holder/PluginInterface.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace Kesh::Standalone
{
// Runs the hosted processor on the audio device: each block it hands the processor the device's
// input in the device's own output buffers, with the MIDI collected since the last block, lets it
// process in place, measures the time taken and sends the processor's MIDI to the MIDI output. A
// block longer than the size the processor was prepared for is processed in pieces of that size.
//
// Threads: the audio callback on the device's thread; handleIncomingMidiMessage on MIDI input
// threads; the start and stop callbacks and setMidiOutput on the thread that opens or closes the
// device. A spin flag, never held across anything that blocks, guards the processor's calls.
class ProcessorPlayer : public juce::AudioIODeviceCallback, public juce::MidiInputCallback
{
public:
    using NumChannels = Standalone::NumChannels;

    ProcessorPlayer(juce::AudioProcessor* processor, juce::AudioProcessLoadMeasurer* loadMeasurer);
    ~ProcessorPlayer() override;

    // Audio thread. Allocates nothing and takes no mutex.
    void audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                          int numSamples, const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    // MIDI input threads.
    void handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message) override;

    // Where the processor's MIDI goes; null for nowhere. Owned by the device manager.
    void setMidiOutput(juce::MidiOutput* output);

    // Observation for tests: the layout chosen at the last start, and whether the processor was
    // really prepared for the running device.
    NumChannels getProcessorChannels() const { return actualProcessorChannels; }
    bool isProcessorPrepared() const { return processorReady; }

private:
    void resizeChannels();
    NumChannels findMostSuitableLayout() const;
    void lockPlayer() noexcept;
    void unlockPlayer() noexcept;

    juce::AudioProcessor* processor;
    juce::AudioProcessLoadMeasurer* loadMeasurer;
    std::atomic_flag lock = ATOMIC_FLAG_INIT;
    double sampleRate = 0.0;
    int blockSize = 0;
    bool isPrepared = false;
    // isPrepared says a start ran; this says the processor was prepared for the device, which a
    // device reporting no sample rate or block size never lets happen.
    bool processorReady = false;
    NumChannels deviceChannels;
    NumChannels defaultProcessorChannels;
    NumChannels actualProcessorChannels;
    std::vector<float*> channels;
    juce::AudioBuffer<float> tempBuffer;
    juce::MidiBuffer incomingMidi;
    juce::MidiMessageCollector messageCollector;
    BlockPieces pieces;
    juce::MidiOutput* midiOutput = nullptr;
    // A test-tone synthesiser that lives with the player; it is never prepared or rendered.
    std::unique_ptr<Audio::TestSynth> testSynth;
};
} // namespace Kesh::Standalone
