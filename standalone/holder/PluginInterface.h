#pragma once

#include "framework/core/Atomic.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace Kesh::Standalone
{
// Input and output channel counts of a device or of a processor's main buses.
struct NumChannels
{
    int ins = 0;
    int outs = 0;
};

// Whether the device's input could come back through its output, and whether the holder hands the
// processor silence in place of that input.
struct FeedbackLoopState
{
    bool potentialFeedbackLoop = true;
    // Written on the message thread, read by the audio callback.
    Atomic<bool> muteInput { true };
};

// What the window, its menus and the settings dialog see of the plug-in holder. Message thread.
class PluginInterface
{
public:
    virtual ~PluginInterface() = default;

    // The user settings file.
    virtual juce::PropertySet& getSettings() = 0;
    // The channels of the processor's main input and output buses (0 for a missing bus).
    virtual NumChannels getChannelCounts() = 0;
    virtual juce::AudioDeviceManager& getDeviceManager() = 0;
    virtual juce::AudioProcessor* getProcessor() = 0;
    virtual FeedbackLoopState& getFeedbackLoopState() = 0;
    virtual juce::AudioProcessLoadMeasurer& getLoadMeasurer() = 0;
    // Stores the processor's state under "filterstate".
    virtual void savePluginState() = 0;
    // Restores the state captured at start-up.
    virtual void resetToDefaultState() = 0;
    virtual void restorePluginState(const juce::MemoryBlock& state) = 0;
    // The user ticked or unticked a MIDI input: the saved input list remembers it.
    virtual void setMidiInputActive(const juce::String& identifier, bool active) = 0;
};
} // namespace Kesh::Standalone
