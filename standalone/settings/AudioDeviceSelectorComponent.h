#pragma once

#include "standalone/settings/ChannelLists.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Kesh::GUI::Standalone
{
// The body of the audio and MIDI settings dialog: the device type (when there are several), the
// device panel for that type, the MIDI inputs and the MIDI output. Works directly on the device
// manager and follows its change messages. Message thread only.
class AudioDeviceSelectorComponent : public juce::Component, private juce::ChangeListener
{
public:
    AudioDeviceSelectorComponent(juce::AudioDeviceManager& deviceManager, int minInputChannels, int maxInputChannels,
                                 int minOutputChannels, int maxOutputChannels, bool showMidiInputs, bool showMidiOutput,
                                 bool showChannelsAsStereoPairs);
    ~AudioDeviceSelectorComponent() override;

    void resized() override;
    void updateAllControls();

    int getItemHeight() const { return itemHeight; }

    juce::ComboBox* getDeviceTypeBox() const { return deviceTypeDropDown.get(); }
    juce::Component* getSettingsPanel() const { return audioDeviceSettingsComp.get(); }
    Settings::MidiSelector* getMidiInputList() const { return midiInputsList.get(); }
    juce::ComboBox* getMidiOutputBox() const { return midiOutputSelector.get(); }

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void updateDeviceType();
    void updateMidiOutput();

    juce::AudioDeviceManager& deviceManager;
    std::unique_ptr<juce::ComboBox> deviceTypeDropDown;
    std::unique_ptr<juce::Label> deviceTypeDropDownLabel;
    std::unique_ptr<juce::Component> audioDeviceSettingsComp;
    juce::String audioDeviceSettingsCompType;
    int itemHeight = 24;
    const int minOutputChannels, maxOutputChannels, minInputChannels, maxInputChannels;
    const bool showChannelsAsStereoPairs;
    juce::Array<juce::MidiDeviceInfo> currentMidiOutputs;
    std::unique_ptr<Settings::MidiSelector> midiInputsList;
    std::unique_ptr<juce::ComboBox> midiOutputSelector;
    std::unique_ptr<juce::Label> midiInputsLabel, midiOutputLabel;
};
} // namespace Kesh::GUI::Standalone
