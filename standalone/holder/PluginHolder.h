#pragma once

#include "standalone/holder/PluginInterface.h"
#include "standalone/holder/ProcessorPlayer.h"
#include "standalone/midi/MidiDevices.h"

#include <functional>
#include <memory>

namespace Kesh::Standalone
{
// Hosts the product processor in the standalone program: owns it, its player, the audio device
// manager and the load measurer; forwards every device callback to the player, with silent input
// while the mute-input switch is on; keeps the state captured at start-up; keeps the list of known
// MIDI inputs; reads and writes its settings keys.
//
// Message thread, apart from the device callbacks (see each).
class PluginHolder : public PluginInterface, public juce::AudioIODeviceCallback
{
public:
    // Makes the hosted processor. The program gives the product's; tests may give another.
    using ProcessorFactory = std::function<std::unique_ptr<juce::AudioProcessor>()>;

    // What the program takes from the system, replaceable for tests: the MIDI inputs, switching one
    // on, and the audio device types (the system's when this adds none).
    struct Devices
    {
        Audio::MidiDevices::Manager::AvailableInputs midiInputs;
        Audio::MidiDevices::Manager::EnableInput enableMidiInput;
        std::function<void(juce::AudioDeviceManager&)> addDeviceTypes;
    };

    // Everything up to a running device: the MIDI input list, the processor and player, the
    // callbacks, the saved settings, the audio device, the default state and the saved state.
    PluginHolder(juce::PropertySet& settings, ProcessorFactory factory, Devices devices = {});
    // Stores "audioSetup", "midiDevices" and "shouldMuteInput", stops the device and deletes the
    // player, the device manager and the processor.
    ~PluginHolder() override;

    juce::PropertySet& getSettings() override { return settings; }
    NumChannels getChannelCounts() override;
    juce::AudioDeviceManager& getDeviceManager() override { return deviceManager; }
    juce::AudioProcessor* getProcessor() override { return processor.get(); }
    FeedbackLoopState& getFeedbackLoopState() override { return feedbackLoopState; }
    juce::AudioProcessLoadMeasurer& getLoadMeasurer() override { return loadMeasurer; }
    void savePluginState() override;
    void resetToDefaultState() override;
    void restorePluginState(const juce::MemoryBlock& state) override;
    void setMidiInputActive(const juce::String& identifier, bool active) override;

    // Audio thread. Allocates nothing.
    void audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                          int numSamples, const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    ProcessorPlayer* getPlayer() const { return player.get(); }
    const Audio::MidiDevices::Manager& getMidiDevices() const { return midiDevices; }
    const juce::MemoryBlock& getDefaultState() const { return defaultState; }

private:
    void createPlugin(ProcessorFactory& factory);
    void init(bool enableAudioInput, const juce::String& preferredDefaultDeviceName);

    juce::PropertySet& settings;
    juce::MemoryBlock defaultState;
    std::unique_ptr<juce::AudioProcessor> processor;
    juce::AudioDeviceManager deviceManager;
    juce::AudioProcessLoadMeasurer loadMeasurer;
    std::unique_ptr<ProcessorPlayer> player;
    juce::AudioBuffer<float> silentInput;
    FeedbackLoopState feedbackLoopState;
    Audio::MidiDevices::Manager midiDevices;
};
} // namespace Kesh::Standalone
