/*
 * Ties a processor, its player, the audio devices and the stored settings together for the life of
 * the standalone program. The constructor makes the processor and player first and opens the
 * device late, so that the first start callback finds a complete player. Device blocks then pass
 * through the holder to the player, their input swapped for silence while the mute flag is set.
 * The destructor stores the device choices and the flag but not the processor's state, so
 * savePluginState() has to be called beforehand for that to be kept.
 */
#include "standalone/holder/PluginHolder.h"

#include "framework/serializing/TreeLoader.h"
#include "framework/serializing/TreeSaver.h"
#include "standalone/app/SettingsFiles.h"

namespace Kesh::Standalone
{
namespace
{
// Loading takes the root of the saved XML whatever its name; deviceChild has to match between the
// destructor and init().
constexpr const char* deviceListTree = "Tree";
constexpr const char* deviceChild = "Device";

int mainBusChannels(const juce::AudioProcessor& processor, bool isInput)
{
    const auto* bus = processor.getBus(isInput, 0);
    return bus != nullptr ? bus->getNumberOfChannels() : 0;
}
} // namespace

PluginHolder::PluginHolder(juce::PropertySet& settingsToUse, ProcessorFactory factory, Devices devices)
    : settings(settingsToUse), midiDevices(deviceManager, std::move(devices.midiInputs), std::move(devices.enableMidiInput))
{
    // Has to precede init(): JUCE adds the system's device types only if the manager still has
    // none when it first needs them.
    if (devices.addDeviceTypes)
        devices.addDeviceTypes(deviceManager);
    feedbackLoopState.muteInput = true;
    createPlugin(factory);
    init(mainBusChannels(*processor, true) > 0, {});
}

PluginHolder::~PluginHolder()
{
    settings.setValue(SettingsKeys::audioSetup, deviceManager.createStateXml().get());

    juce::ValueTree tree(deviceListTree);
    {
        Serializing::TreeSaver saver(tree);
        Audio::MidiDevices::reflectDeviceList(saver, deviceChild, midiDevices.devices);
    }
    settings.setValue(SettingsKeys::midiDevices, tree.createXml().get());
    settings.setValue(SettingsKeys::shouldMuteInput, feedbackLoopState.muteInput.load());

    // The device manager is declared before the player and so outlives it: a registration left
    // here would point to a deleted player. With a device open, removing the audio callback also
    // runs audioDeviceStopped(), which needs the player.
    deviceManager.removeMidiInputDeviceCallback({}, player.get());
    deviceManager.removeAudioCallback(this);
}

void PluginHolder::createPlugin(ProcessorFactory& factory)
{
    // The AudioProcessor constructor picks this type up, so it is set around the factory call
    // alone; processors made later are not marked as standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
    processor = factory();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);

    processor->disableNonMainBuses();
    // Provisional values, replaced by the player once a device with a usable rate and block size
    // starts.
    processor->setRateAndBufferSizeDetails(44100.0, 512);

    player = std::make_unique<ProcessorPlayer>(processor.get(), &loadMeasurer);

    // 2 inputs and 2 outputs give true; a synth with 0 inputs and 2 outputs gives false.
    feedbackLoopState.potentialFeedbackLoop = mainBusChannels(*processor, true) > 0 && mainBusChannels(*processor, false) > 0;
}

void PluginHolder::init(bool enableAudioInput, const juce::String& preferredDefaultDeviceName)
{
    deviceManager.addAudioCallback(this);
    // JUCE does not check for duplicates, and a player registered twice would get each message
    // twice. The empty identifier covers all enabled inputs.
    deviceManager.removeMidiInputDeviceCallback({}, player.get());
    deviceManager.addMidiInputDeviceCallback({}, player.get());

    if (auto saved = settings.getXmlValue(SettingsKeys::midiDevices))
    {
        Serializing::TreeLoader loader(juce::ValueTree::fromXml(*saved));
        Audio::MidiDevices::reflectDeviceList(loader, deviceChild, midiDevices.devices);
        // The saved list says which inputs the user wants: enable those that are present now.
        midiDevices.poll();
    }

    // Read before the device opens, so the first block already follows the saved choice.
    feedbackLoopState.muteInput = settings.getBoolValue(SettingsKeys::shouldMuteInput, true);

    // Taken before initialise(), because a starting device lets the player change the processor's
    // bus layout.
    const auto counts = getChannelCounts();
    const auto savedSetup = settings.getXmlValue(SettingsKeys::audioSetup);
    deviceManager.initialise(enableAudioInput ? counts.ins : 0, counts.outs, savedSetup.get(), true, preferredDefaultDeviceName, nullptr);

    // Has to come before the saved state is restored, or resetToDefaultState() would bring back
    // the last session instead.
    processor->getStateInformation(defaultState);

    juce::MemoryBlock saved;
    // A damaged or hand-edited value whose byte count the text cannot carry restores nothing.
    Reflector::decodeBase64(settings.getValue(SettingsKeys::filterState, {}), saved);
    if (saved.getSize() > 0)
        restorePluginState(saved);
}

NumChannels PluginHolder::getChannelCounts()
{
    return { mainBusChannels(*processor, true), mainBusChannels(*processor, false) };
}

void PluginHolder::savePluginState()
{
    juce::MemoryBlock state;
    processor->getStateInformation(state);
    // JUCE's own text form, not standard base64: the byte count, a dot, then the data, so 3 bytes
    // become "3." and 4 characters.
    settings.setValue(SettingsKeys::filterState, state.toBase64Encoding());
}

void PluginHolder::resetToDefaultState()
{
    // The stored state stays as it was until savePluginState() runs.
    restorePluginState(defaultState);
}

void PluginHolder::restorePluginState(const juce::MemoryBlock& state)
{
    processor->setStateInformation(state.getData(), (int) state.getSize());
}

void PluginHolder::setMidiInputActive(const juce::String& identifier, bool active)
{
    midiDevices.setActive(identifier, active);
}

void PluginHolder::audioDeviceIOCallbackWithContext(const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                                    int numSamples, const juce::AudioIODeviceCallbackContext& context)
{
    if (feedbackLoopState.muteInput.load())
    {
        // Sized at each start to the device's inputs and block; a device calling outside that gets
        // no input at all rather than a read past the silent channels.
        if (numInputs > silentInput.getNumChannels() || numSamples > silentInput.getNumSamples())
        {
            // The player clears its channels when there are no inputs and never reads the
            // pointers. Prepared for 512 samples, a muted block of 1024 ends up here.
            numInputs = 0;
        }
        else if (! silentInput.hasBeenCleared())
        {
            // Handing out read pointers leaves the buffer's cleared mark set, so normal blocks
            // skip this fill.
            silentInput.clear();
        }
        inputs = silentInput.getArrayOfReadPointers();
    }

    player->audioDeviceIOCallbackWithContext(inputs, numInputs, outputs, numOutputs, numSamples, context);
}

void PluginHolder::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    silentInput.setSize(device->getActiveInputChannels().countNumberOfSetBits(), device->getCurrentBufferSizeSamples());
    silentInput.clear();
    player->audioDeviceAboutToStart(device);
    player->setMidiOutput(deviceManager.getDefaultMidiOutput());
}

void PluginHolder::audioDeviceStopped()
{
    // The device manager owns the output and may replace it between a stop and the next start, so
    // the player must not keep the pointer.
    player->setMidiOutput(nullptr);
    player->audioDeviceStopped();
    silentInput.setSize(0, 0);
}
} // namespace Kesh::Standalone
