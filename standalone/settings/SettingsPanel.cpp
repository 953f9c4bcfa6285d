/*
 * Shows and changes the audio device that is open. A user's choice runs through updateConfig() to
 * the device manager; the manager's change message returns through changeListenerCallback() to
 * updateAllControls(), which creates, refills or removes controls to suit the device. Item ids
 * carry the data between the two: list position plus one for devices, the value itself for sample
 * rates and buffer sizes. Since controls come and go, code that uses one first checks it for null.
 * The layout in resized() needs an AudioDeviceSelectorComponent among the parents and sets the
 * panel's height itself.
 */
#include "standalone/settings/SettingsPanel.h"

#include "standalone/settings/AudioDeviceSelectorComponent.h"
#include "standalone/settings/LevelMeter.h"
#include "standalone/settings/SettingsTexts.h"

namespace Kesh::GUI::Standalone::Settings
{
namespace
{
constexpr int maxChannelListHeight = 100;

// Cuts the strip off the caller's rectangle, so the column's top moves down by the height and the
// next control lands below.
void setBoundsFromTop(juce::Component& component, juce::Rectangle<int>& column, int height)
{
    component.setBounds(column.removeFromTop(height));
}
} // namespace

// Builds no controls: they appear with the first updateAllControls(). The device type is held by
// reference and must outlive the panel.
Panel::Panel(juce::AudioIODeviceType& typeToShow, const AudioDeviceSetupDetails& setupToUse) : type(typeToShow), setup(setupToUse)
{
    // JUCE requires a scan before a type is asked for its device names, which fillDeviceBox()
    // does.
    type.scanForDevices();
    setup.manager->addChangeListener(this);
}

Panel::~Panel()
{
    // Without this the manager would keep a pointer to the destroyed panel and call it at the next
    // change.
    setup.manager->removeChangeListener(this);
}

// The control must already be a child of the panel: an attached label joins its control's parent
// by itself and follows the control's moves, so callers never add or place it, except for the
// channel lists.
std::unique_ptr<juce::Label> Panel::makeLabel(const juce::String& text, juce::Component& control, bool centredRight)
{
    auto label = std::make_unique<juce::Label>(juce::String(), text);
    if (centredRight)
        label->setJustificationType(juce::Justification::centredRight);
    label->attachToComponent(&control, true);
    return label;
}

void Panel::changeListenerCallback(juce::ChangeBroadcaster*)
{
    updateAllControls();
}

void Panel::updateAllControls()
{
    // The two device boxes are updated even when no device is open, because they are the way to
    // choose one.
    updateOutputsComboBox();
    updateInputsComboBox();
    updateControlPanelButton();
    updateResetButton();

    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        updateChannelList(outputChanList, outputChanLabel, ChannelSelector::outputChannels, setup.minOutputs, setup.maxOutputs,
                          device->getOutputChannelNames());
        updateChannelList(inputChanList, inputChanLabel, ChannelSelector::inputChannels, setup.minInputs, setup.maxInputs,
                          device->getInputChannelNames());
        updateSampleRateComboBox(device);
        updateBufferSizeComboBox(device);
    }
    else
    {
        // Everything that describes an open device goes; the device boxes stay, set to the "<<
        // none >>" item, whose id is -1.
        inputChanLabel.reset();
        outputChanLabel.reset();
        sampleRateLabel.reset();
        bufferSizeLabel.reset();
        inputChanList.reset();
        outputChanList.reset();
        sampleRateDropDown.reset();
        bufferSizeDropDown.reset();

        if (outputDeviceDropDown != nullptr)
            outputDeviceDropDown->setSelectedId(-1, juce::dontSendNotification);
        if (inputDeviceDropDown != nullptr)
            inputDeviceDropDown->setSelectedId(-1, juce::dontSendNotification);
    }

    sendLookAndFeelChange();
    // Called by hand, as adding or removing children does not trigger it and new controls have no
    // bounds yet.
    resized();

    // This height stands only while there is no selector parent and resized() returns early. With
    // one, the size change runs resized() again, which sets the height from its own column.
    int bottom = 0;
    for (auto* child : getChildren())
        bottom = juce::jmax(bottom, child->getBottom());
    setSize(getWidth(), bottom + 4);
}

void Panel::updateChannelList(std::unique_ptr<ChannelSelector>& list, std::unique_ptr<juce::Label>& label, int kind, int minChannels,
                              int maxChannels, const juce::StringArray& channelNames)
{
    // The list appears only when there is something to choose. With a minimum of 2 channels, a
    // 2-channel device gets no list, while a 4-channel one does.
    if (maxChannels > 0 && minChannels < channelNames.size())
    {
        if (list == nullptr)
        {
            const auto message = kind == ChannelSelector::outputChannels ? "(no audio output channels found)" : "(no audio input channels found)";
            list = std::make_unique<ChannelSelector>(setup, kind, message);
            addAndMakeVisible(*list);
            label = makeLabel(kind == ChannelSelector::outputChannels ? "Active output channels:" : "Active input channels:", *list, true);
        }
        // An existing list is kept from device to device, so it must reread its channels each
        // time.
        list->refreshChannels();
    }
    else
    {
        label.reset();
        list.reset();
    }
}

void Panel::updateOutputsComboBox()
{
    // A type without separate inputs and outputs has this one box for both directions, labelled
    // "Device:", and needs it even when no outputs are wanted. The test button still depends on
    // maxOutputs.
    if (setup.maxOutputs > 0 || ! type.hasSeparateInputsAndOutputs())
    {
        if (outputDeviceDropDown == nullptr)
        {
            outputDeviceDropDown = std::make_unique<juce::ComboBox>(juce::String());
            outputDeviceDropDown->onChange = [this] { updateConfig(true, false, false, false); };
            addAndMakeVisible(*outputDeviceDropDown);
            outputDeviceLabel = makeLabel(type.hasSeparateInputsAndOutputs() ? "Output:" : "Device:", *outputDeviceDropDown);

            if (setup.maxOutputs > 0)
            {
                testButton = std::make_unique<juce::TextButton>("Test", "Plays a test tone");
                addAndMakeVisible(*testButton);
                testButton->onClick = [this] { setup.manager->playTestSound(); };
            }
        }
        fillDeviceBox(*outputDeviceDropDown, false);
    }
    selectCurrentDevice(outputDeviceDropDown.get(), false);
}

void Panel::updateInputsComboBox()
{
    // For a type with joint devices there is no input box; updateConfig() copies the output name
    // instead.
    if (setup.maxInputs > 0 && type.hasSeparateInputsAndOutputs())
    {
        if (inputDeviceDropDown == nullptr)
        {
            inputDeviceDropDown = std::make_unique<juce::ComboBox>(juce::String());
            inputDeviceDropDown->onChange = [this] { updateConfig(false, true, false, false); };
            addAndMakeVisible(*inputDeviceDropDown);
            inputDeviceLabel = makeLabel("Input:", *inputDeviceDropDown);
            inputLevelMeter = std::make_unique<LevelMeter>(*setup.manager);
            addAndMakeVisible(*inputLevelMeter);
        }
        fillDeviceBox(*inputDeviceDropDown, true);
    }
    selectCurrentDevice(inputDeviceDropDown.get(), true);
}

void Panel::fillDeviceBox(juce::ComboBox& box, bool inputs)
{
    const auto names = type.getDeviceNames(inputs);
    box.clear(juce::dontSendNotification);
    // JUCE keeps id 0 for "nothing selected", so ids start at 1: the device at index 2 gets id 3.
    // The "<< none >>" item takes -1, which selectCurrentDevice() and updateConfig() rely on.
    for (int i = 0; i < names.size(); ++i)
        box.addItem(names[i], i + 1);
    box.addItem("<< none >>", -1);
    box.setSelectedId(-1, juce::dontSendNotification);
}

void Panel::selectCurrentDevice(juce::ComboBox* box, bool input)
{
    if (box == nullptr)
        return;
    const auto index = type.getIndexOfDevice(setup.manager->getCurrentAudioDevice(), input);
    // Undoes the shift of fillDeviceBox(): index 2 selects id 3, while -1, no such device, is
    // already the id of "<< none >>". Quiet, so that showing the device does not choose it again.
    box->setSelectedId(index >= 0 ? index + 1 : index, juce::dontSendNotification);
    if (! input && testButton != nullptr)
        testButton->setEnabled(index >= 0);
}

void Panel::updateControlPanelButton()
{
    // Made anew on every call, so the button never outlasts a device that has a control panel.
    showUIButton.reset();
    auto* device = setup.manager->getCurrentAudioDevice();
    if (device != nullptr && device->hasControlPanel())
    {
        showUIButton = std::make_unique<juce::TextButton>("Control Panel", "Opens the device's own control panel");
        addAndMakeVisible(*showUIButton);
        showUIButton->onClick = [this] { showDeviceControlPanel(); };
    }
    resized();
}

void Panel::updateResetButton()
{
    auto* device = setup.manager->getCurrentAudioDevice();
    if (device != nullptr && device->hasControlPanel())
    {
        if (resetDeviceButton == nullptr)
        {
            resetDeviceButton = std::make_unique<juce::TextButton>(
                "Reset Device", "Resets the audio interface - sometimes needed after changing a device's properties in its custom control panel");
            addAndMakeVisible(*resetDeviceButton);
            resetDeviceButton->onClick = [this] { resetDevice(); };
            resized();
        }
    }
    else
    {
        resetDeviceButton.reset();
    }
}

void Panel::updateSampleRateComboBox(juce::AudioIODevice* device)
{
    if (sampleRateDropDown == nullptr)
    {
        sampleRateDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible(*sampleRateDropDown);
        sampleRateLabel = makeLabel("Sample rate:", *sampleRateDropDown);
    }
    else
    {
        sampleRateDropDown->clear(juce::sendNotificationAsync);
        sampleRateDropDown->onChange = nullptr;
    }

    // The rounded rate doubles as the item id, so 44100.0 becomes id 44100 and updateConfig() can
    // read the rate straight from the selection.
    for (const auto rate : device->getAvailableSampleRates())
        sampleRateDropDown->addItem(sampleRateText(rate), juce::roundToInt(rate));
    // Set by text, not by id: a current rate missing from the list is still shown, but with id 0,
    // which updateConfig() ignores.
    sampleRateDropDown->setText(sampleRateText(device->getCurrentSampleRate()), juce::dontSendNotification);
    sampleRateDropDown->onChange = [this] { updateConfig(false, false, true, false); };
}

void Panel::updateBufferSizeComboBox(juce::AudioIODevice* device)
{
    if (bufferSizeDropDown == nullptr)
    {
        bufferSizeDropDown = std::make_unique<juce::ComboBox>();
        addAndMakeVisible(*bufferSizeDropDown);
        bufferSizeLabel = makeLabel("Audio buffer size:", *bufferSizeDropDown);
    }
    else
    {
        // Quietly: a posted change would choose the size again, and a size the device took by
        // itself would then restart it.
        bufferSizeDropDown->clear(juce::dontSendNotification);
        bufferSizeDropDown->onChange = nullptr;
    }

    // The rate is needed only for the milliseconds in the item text; the id is the size in
    // samples.
    const auto rate = device->getCurrentSampleRate();
    for (const auto size : device->getAvailableBufferSizes())
        bufferSizeDropDown->addItem(bufferSizeText(size, rate), size);
    // Remembered for followBufferSize(), which compares the device against it.
    shownBufferSize = device->getCurrentBufferSizeSamples();
    bufferSizeDropDown->setSelectedId(shownBufferSize, juce::dontSendNotification);
    bufferSizeDropDown->onChange = [this] { updateConfig(false, false, false, true); };
}

// Run by the bufferSizeWatch timer. If the device goes from 512 to 1024 samples, the next tick
// refills the box and stores 1024 as shownBufferSize, so later ticks find no difference and leave
// the box alone.
void Panel::followBufferSize()
{
    auto* device = setup.manager->getCurrentAudioDevice();
    if (device != nullptr && bufferSizeDropDown != nullptr && device->getCurrentBufferSizeSamples() != shownBufferSize)
        updateBufferSizeComboBox(device);
}

void Panel::updateConfig(bool outputChanged, bool inputChanged, bool sampleRateChanged, bool bufferSizeChanged)
{
    // Starting from the manager's present setup keeps everything the user did not touch.
    auto config = setup.manager->getAudioDeviceSetup();
    juce::String error;

    if (outputChanged || inputChanged)
    {
        // Both names are read again whichever box changed. A negative id means "<< none >>" and
        // becomes an empty name, which opens no device for that direction.
        if (outputDeviceDropDown != nullptr)
            config.outputDeviceName = outputDeviceDropDown->getSelectedId() < 0 ? juce::String() : outputDeviceDropDown->getText();
        if (inputDeviceDropDown != nullptr)
            config.inputDeviceName = inputDeviceDropDown->getSelectedId() < 0 ? juce::String() : inputDeviceDropDown->getText();
        if (! type.hasSeparateInputsAndOutputs())
            config.inputDeviceName = config.outputDeviceName;

        // Channel bits chosen for the old device may not fit the new one, so the side that changed
        // goes back to its default channels.
        if (inputChanged)
            config.useDefaultInputChannels = true;
        else
            config.useDefaultOutputChannels = true;

        // The second argument marks the setup as the user's own choice, which makes the manager
        // include it in its saved state.
        error = setup.manager->setAudioDeviceSetup(config, true);

        // Opening can fail or give another device, so the boxes are set back to what is open now.
        selectCurrentDevice(inputDeviceDropDown.get(), true);
        selectCurrentDevice(outputDeviceDropDown.get(), false);
        updateControlPanelButton();
        resized();
    }
    else if (sampleRateChanged && sampleRateDropDown != nullptr && sampleRateDropDown->getSelectedId() >= 1)
    {
        // The id is the rate in Hz. The check for at least 1 keeps out id 0, an empty or unlisted
        // selection.
        config.sampleRate = sampleRateDropDown->getSelectedId();
        error = setup.manager->setAudioDeviceSetup(config, true);
    }
    else if (bufferSizeChanged && bufferSizeDropDown != nullptr && bufferSizeDropDown->getSelectedId() >= 1)
    {
        config.bufferSize = bufferSizeDropDown->getSelectedId();
        error = setup.manager->setAudioDeviceSetup(config, true);
    }

    if (error.isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Error when trying to open audio device!", error, "OK");
}

void Panel::showDeviceControlPanel()
{
    auto* device = setup.manager->getCurrentAudioDevice();
    if (device == nullptr)
        return;

    bool changed = false;
    {
        // While the driver's panel is open, this bare modal component keeps input from the
        // program's other windows. The block ends its life, and the modal state with it, before
        // the device is restarted.
        juce::Component modalWindow;
        modalWindow.setOpaque(true);
        modalWindow.addToDesktop(0);
        modalWindow.enterModalState();
        changed = device->showControlPanel();
    }

    if (changed)
    {
        // Closing destroys the device object, so the local pointer must not be used from here on.
        setup.manager->closeAudioDevice();
        setup.manager->restartLastAudioDevice();
        getTopLevelComponent()->toFront(true);
    }
}

void Panel::resetDevice()
{
    // The close must come first: restartLastAudioDevice() does nothing while a device is open.
    setup.manager->closeAudioDevice();
    setup.manager->restartLastAudioDevice();
}

void Panel::resized()
{
    // The row height comes from the selector, so nothing can be laid out until the panel sits
    // inside one.
    auto* selector = findParentComponentOfClass<AudioDeviceSelectorComponent>();
    if (selector == nullptr)
        return;

    const auto h = selector->getItemHeight();
    const auto space = h / 4;
    // At a width of 500 the column starts at x 175 and is 300 wide; the labels use the space to
    // its left. The 3000 is merely more height than the rows need, as only the column's moving top
    // matters.
    juce::Rectangle<int> column(juce::roundToInt(getWidth() * 0.35), 0, juce::roundToInt(getWidth() * 0.6), 3000);

    if (outputDeviceDropDown != nullptr)
    {
        auto row = column.removeFromTop(h);
        if (testButton != nullptr)
        {
            // The width must be fitted before it is read for the bounds.
            testButton->changeWidthToFitText(h);
            testButton->setBounds(row.removeFromRight(testButton->getWidth()));
            row.removeFromRight(space);
        }
        outputDeviceDropDown->setBounds(row);
        column.removeFromTop(space);
    }

    if (inputDeviceDropDown != nullptr)
    {
        auto row = column.removeFromTop(h);
        // The meter is as wide as the test button, so both device boxes end at the same edge.
        // Without a button it takes a sixth of the row: 50 of 300.
        const auto meterWidth = testButton != nullptr ? testButton->getWidth() : row.getWidth() / 6;
        if (inputLevelMeter != nullptr)
            inputLevelMeter->setBounds(row.removeFromRight(meterWidth));
        else
            row.removeFromRight(meterWidth);
        row.removeFromRight(space);
        inputDeviceDropDown->setBounds(row);
        column.removeFromTop(space);
    }

    const auto placeList = [&](ChannelSelector* list, juce::Label* label)
    {
        if (list == nullptr)
            return;
        list->setRowHeight(juce::jmin(22, h));
        setBoundsFromTop(*list, column, list->bestHeight(maxChannelListHeight));
        // Must follow the list's own bounds: moving the list makes the attached label place itself
        // again, at the full height of the list. This centres it as a single row.
        if (label != nullptr)
            label->setBounds(0, list->getBounds().getCentreY() - h / 2, column.getX(), h);
        column.removeFromTop(space);
    };
    placeList(outputChanList.get(), outputChanLabel.get());
    placeList(inputChanList.get(), inputChanLabel.get());

    column.removeFromTop(space * 2);

    if (sampleRateDropDown != nullptr)
    {
        setBoundsFromTop(*sampleRateDropDown, column, h);
        column.removeFromTop(space);
    }
    if (bufferSizeDropDown != nullptr)
    {
        setBoundsFromTop(*bufferSizeDropDown, column, h);
        column.removeFromTop(space);
    }

    column.removeFromTop(space);

    if (showUIButton != nullptr || resetDeviceButton != nullptr)
    {
        auto row = column.removeFromTop(h);
        if (showUIButton != nullptr)
        {
            showUIButton->changeWidthToFitText(h);
            showUIButton->setBounds(row.removeFromLeft(showUIButton->getWidth()));
            row.removeFromLeft(space);
        }
        if (resetDeviceButton != nullptr)
        {
            resetDeviceButton->changeWidthToFitText(h);
            resetDeviceButton->setBounds(row.removeFromLeft(resetDeviceButton->getWidth()));
        }
        column.removeFromTop(space);
    }

    // Changing the height calls resized() once more. The layout reads only the width, so the
    // second pass reaches the same height and the recursion ends.
    setSize(getWidth(), column.getY());
}
} // namespace Kesh::GUI::Standalone::Settings
