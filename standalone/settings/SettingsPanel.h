#pragma once

#include "framework/events/TimerCallback.h"
#include "standalone/settings/AudioDeviceSetupDetails.h"
#include "standalone/settings/ChannelLists.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Kesh::GUI::Standalone::Settings
{
// The device part of the settings dialog for one device type: output and input device (with test
// tone and input level), active channels, sample rate, buffer size and the device's own control
// panel. Every choice goes to the device manager at once; every change message of the manager
// rebuilds the controls from the device really open. A device that changes its buffer size by itself
// (a JACK server told a new size) sends no message; the size box follows it within half a second.
// Message thread only.
class Panel : public juce::Component, private juce::ChangeListener
{
public:
    Panel(juce::AudioIODeviceType& type, const AudioDeviceSetupDetails& setup);
    ~Panel() override;

    void resized() override;
    void updateAllControls();
    // Applies one user choice (exactly one flag set) to the device manager.
    void updateConfig(bool outputChanged, bool inputChanged, bool sampleRateChanged, bool bufferSizeChanged);

    // The controls, null where the device has none; for the dialog's tests.
    juce::ComboBox* getOutputBox() const { return outputDeviceDropDown.get(); }
    juce::ComboBox* getInputBox() const { return inputDeviceDropDown.get(); }
    juce::ComboBox* getSampleRateBox() const { return sampleRateDropDown.get(); }
    juce::ComboBox* getBufferSizeBox() const { return bufferSizeDropDown.get(); }
    juce::TextButton* getTestButton() const { return testButton.get(); }
    juce::Component* getInputLevelMeter() const { return inputLevelMeter.get(); }
    ChannelSelector* getInputChannelList() const { return inputChanList.get(); }
    ChannelSelector* getOutputChannelList() const { return outputChanList.get(); }
    juce::TextButton* getControlPanelButton() const { return showUIButton.get(); }
    juce::TextButton* getResetButton() const { return resetDeviceButton.get(); }

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void updateOutputsComboBox();
    void updateInputsComboBox();
    void updateSampleRateComboBox(juce::AudioIODevice* device);
    void updateBufferSizeComboBox(juce::AudioIODevice* device);
    void followBufferSize();
    void updateControlPanelButton();
    void updateResetButton();
    void fillDeviceBox(juce::ComboBox& box, bool inputs);
    void selectCurrentDevice(juce::ComboBox* box, bool input);
    void updateChannelList(std::unique_ptr<ChannelSelector>& list, std::unique_ptr<juce::Label>& label, int kind, int minChannels,
                           int maxChannels, const juce::StringArray& channelNames);
    void showDeviceControlPanel();
    void resetDevice();
    std::unique_ptr<juce::Label> makeLabel(const juce::String& text, juce::Component& control, bool centredRight = false);

    juce::AudioIODeviceType& type;
    AudioDeviceSetupDetails setup;
    std::unique_ptr<juce::ComboBox> outputDeviceDropDown, inputDeviceDropDown, sampleRateDropDown, bufferSizeDropDown;
    std::unique_ptr<juce::Label> outputDeviceLabel, inputDeviceLabel, sampleRateLabel, bufferSizeLabel, inputChanLabel, outputChanLabel;
    std::unique_ptr<juce::TextButton> testButton;
    std::unique_ptr<juce::Component> inputLevelMeter;
    std::unique_ptr<juce::TextButton> showUIButton, resetDeviceButton;
    std::unique_ptr<ChannelSelector> inputChanList, outputChanList;
    int shownBufferSize = 0;
    Events::TimerCallback bufferSizeWatch { 2, [this] { followBufferSize(); } };
};
} // namespace Kesh::GUI::Standalone::Settings
