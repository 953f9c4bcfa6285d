/*
 * Builds the controls for device type, audio device, MIDI inputs and MIDI output, and keeps them
 * in step with the device manager. The constructor creates the optional controls, registers for
 * change messages and then calls updateAllControls, which each later message calls again. A choice
 * in a box is written to the manager, whose state is then read back, so the manager and not the
 * controls holds the truth. updateAllControls ends in resized, which stacks whatever controls
 * exist and fits the component's height to them.
 */
#include "standalone/settings/AudioDeviceSelectorComponent.h"

#include "standalone/settings/SettingsPanel.h"
#include "standalone/settings/SettingsTexts.h"

namespace Kesh::GUI::Standalone
{
AudioDeviceSelectorComponent::AudioDeviceSelectorComponent(juce::AudioDeviceManager& manager, int minInputs, int maxInputs, int minOutputs,
                                                           int maxOutputs, bool showMidiInputs, bool showMidiOutput, bool stereoPairs)
    : deviceManager(manager),
      minOutputChannels(minOutputs),
      maxOutputChannels(maxOutputs),
      minInputChannels(minInputs),
      maxInputChannels(maxInputs),
      showChannelsAsStereoPairs(stereoPairs)
{
    const auto& types = deviceManager.getAvailableDeviceTypes();
    if (types.size() > 1)
    {
        deviceTypeDropDown = std::make_unique<juce::ComboBox>();
        // Item ids are the type's index plus one, because a combo box uses 0 for "nothing
        // selected". Code that reads the selection subtracts one again.
        for (int i = 0; i < types.size(); ++i)
            deviceTypeDropDown->addItem(types.getUnchecked(i)->getTypeName(), i + 1);
        addAndMakeVisible(*deviceTypeDropDown);
        deviceTypeDropDown->onChange = [this] { updateDeviceType(); };

        deviceTypeDropDownLabel = std::make_unique<juce::Label>(juce::String(), "Audio device type:");
        deviceTypeDropDownLabel->setJustificationType(juce::Justification::centredRight);
        deviceTypeDropDownLabel->attachToComponent(deviceTypeDropDown.get(), true);
    }

    if (showMidiInputs)
    {
        midiInputsList = std::make_unique<Settings::MidiSelector>(deviceManager, "(No MIDI inputs available)");
        addAndMakeVisible(*midiInputsList);
        midiInputsLabel = std::make_unique<juce::Label>(juce::String(), "Active MIDI inputs:");
        midiInputsLabel->setJustificationType(juce::Justification::topRight);
        midiInputsLabel->attachToComponent(midiInputsList.get(), true);
    }

    if (showMidiOutput)
    {
        midiOutputSelector = std::make_unique<juce::ComboBox>();
        addAndMakeVisible(*midiOutputSelector);
        midiOutputSelector->onChange = [this] { updateMidiOutput(); };
        midiOutputLabel = std::make_unique<juce::Label>("lm", "MIDI Output:");
        midiOutputLabel->attachToComponent(midiOutputSelector.get(), true);
    }

    deviceManager.addChangeListener(this);
    updateAllControls();
}

AudioDeviceSelectorComponent::~AudioDeviceSelectorComponent()
{
    // The manager holds a plain pointer to its listener, so it must be removed before this object
    // goes.
    deviceManager.removeChangeListener(this);
}

void AudioDeviceSelectorComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    updateAllControls();
}

void AudioDeviceSelectorComponent::updateAllControls()
{
    // Setting the text of an existing item also selects it, and the index lookup below relies on
    // that selection. No notification is sent, or this refresh would run updateDeviceType and
    // rebuild the panel.
    if (deviceTypeDropDown != nullptr)
        deviceTypeDropDown->setText(deviceManager.getCurrentAudioDeviceType(), juce::dontSendNotification);

    // The panel is rebuilt only when there is none or the type has changed; other change messages
    // keep the existing one and its state.
    if (audioDeviceSettingsComp == nullptr || audioDeviceSettingsCompType != deviceManager.getCurrentAudioDeviceType())
    {
        audioDeviceSettingsCompType = deviceManager.getCurrentAudioDeviceType();
        audioDeviceSettingsComp.reset();

        const auto& types = deviceManager.getAvailableDeviceTypes();
        // Without the box there is at most one type, so index 0 is the only candidate. With no
        // types at all the range check yields null and no panel is made.
        const auto index = deviceTypeDropDown != nullptr ? deviceTypeDropDown->getSelectedId() - 1 : 0;
        if (auto* type = juce::isPositiveAndBelow(index, types.size()) ? types.getUnchecked(index) : nullptr)
        {
            AudioDeviceSetupDetails details;
            details.manager = &deviceManager;
            details.minInputs = minInputChannels;
            details.maxInputs = maxInputChannels;
            details.minOutputs = minOutputChannels;
            details.maxOutputs = maxOutputChannels;
            details.stereoPairs = showChannelsAsStereoPairs;

            auto panel = std::make_unique<Settings::Panel>(*type, details);
            addAndMakeVisible(*panel);
            // The member is a plain Component pointer, so the concrete pointer is kept for the
            // call made once the member owns the panel.
            auto* added = panel.get();
            audioDeviceSettingsComp = std::move(panel);
            added->updateAllControls();
        }
    }

    if (midiInputsList != nullptr)
    {
        midiInputsList->refreshInputs();
        midiInputsList->updateContent();
        midiInputsList->repaint();
    }

    if (midiOutputSelector != nullptr)
    {
        // The asynchronous notification arrives after the list has been refilled, so
        // updateMidiOutput reads the final selection, not the cleared one. Ids are positions in
        // currentMidiOutputs plus one, so box and array must be refreshed together; "none" takes
        // -1 because 0 is not allowed as an item id.
        midiOutputSelector->clear(juce::sendNotificationAsync);
        currentMidiOutputs = juce::MidiOutput::getAvailableDevices();
        midiOutputSelector->addItem("<< none >>", -1);
        midiOutputSelector->addSeparator();

        const auto defaultOutput = deviceManager.getDefaultMidiOutputIdentifier();
        for (int i = 0; i < currentMidiOutputs.size(); ++i)
        {
            const auto& output = currentMidiOutputs.getReference(i);
            midiOutputSelector->addItem(output.name, i + 1);
            if (defaultOutput.isNotEmpty() && defaultOutput == output.identifier)
                midiOutputSelector->setSelectedId(i + 1, juce::sendNotificationAsync);
        }
    }

    resized();
}

void AudioDeviceSelectorComponent::updateDeviceType()
{
    const auto& types = deviceManager.getAvailableDeviceTypes();
    const auto index = deviceTypeDropDown->getSelectedId() - 1;
    if (! juce::isPositiveAndBelow(index, types.size()))
        return;
    if (auto* type = types.getUnchecked(index))
    {
        // Dropping the panel first keeps it from living through the switch of device type, and
        // makes updateAllControls build a new one.
        audioDeviceSettingsComp.reset();
        deviceManager.setCurrentAudioDeviceType(type->getTypeName(), true);
        updateAllControls();
    }
}

void AudioDeviceSelectorComponent::updateMidiOutput()
{
    deviceManager.setDefaultMidiOutputDevice(Settings::midiOutputIdentifierFor(midiOutputSelector->getSelectedId(), currentMidiOutputs));
}

void AudioDeviceSelectorComponent::resized()
{
    const auto width = getWidth();
    const auto h = itemHeight;
    const auto space = h / 4;
    // The height of 3000 is just ample room to cut from; the column's top edge tracks the
    // position. At width 500 the column starts at x 175 and is 300 wide, and a type box moves its
    // top from 15 to 57 (24 for the box, 18 for the gap).
    juce::Rectangle<int> column(juce::roundToInt(width * 0.35), 15, juce::roundToInt(width * 0.6), 3000);

    if (deviceTypeDropDown != nullptr)
    {
        deviceTypeDropDown->setBounds(column.removeFromTop(h));
        column.removeFromTop(space * 3);
    }

    if (audioDeviceSettingsComp != nullptr)
    {
        // Run before the height is read, so that a height the panel sets for itself there is the
        // one used for placing it.
        audioDeviceSettingsComp->resized();
        audioDeviceSettingsComp->setBounds(0, column.getY(), width, audioDeviceSettingsComp->getHeight());
        column.removeFromTop(audioDeviceSettingsComp->getHeight() + space);
    }

    if (midiInputsList != nullptr)
    {
        midiInputsList->setRowHeight(juce::jmin(22, h));
        // The list gets at most eight item heights, or what is left after the gap and bottom
        // margin. With height 400 and the column at 200 that is min(192, 170) = 170.
        const auto listHeight = midiInputsList->bestHeight(juce::jmin(h * 8, getHeight() - column.getY() - space - h));
        midiInputsList->setBounds(column.removeFromTop(listHeight));
        column.removeFromTop(space);
    }

    if (midiOutputSelector != nullptr)
        midiOutputSelector->setBounds(column.removeFromTop(h));

    column.removeFromTop(h);
    // A changed height makes this method run again, while an unchanged size does not, which is
    // what ends the recursion.
    setSize(width, column.getY());
}
} // namespace Kesh::GUI::Standalone
