#pragma once

#include "framework/events/TimerCallback.h"
#include "framework/reflection/Reflector.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <vector>

namespace Kesh::Audio::MidiDevices
{
// One known MIDI input and whether the user wants it on.
struct Device
{
    juce::String id;
    juce::String name;
    bool active = false;

    // "id", "name", "active"; a key the stored entry lacks leaves the field as it was.
    void reflect(Reflector& reflector);
};

// The list as children named `childName`, one per entry. Loading resizes the list to the stored
// children, taken by position.
void reflectDeviceList(Reflector& reflector, const juce::String& childName, std::vector<Device>& devices);

// The standalone program's list of known MIDI inputs, saved between runs, and its comparison with
// the inputs the system offers. Message thread only.
class Manager
{
public:
    // The system's inputs now, and switching one on or off in the device manager. Replaceable so
    // that the comparison can be exercised on a machine without MIDI hardware.
    using AvailableInputs = std::function<juce::Array<juce::MidiDeviceInfo>()>;
    using EnableInput = std::function<void(const juce::String& identifier, bool enabled)>;

    // Polls once, at once.
    explicit Manager(juce::AudioDeviceManager& deviceManager, AvailableInputs available = {}, EnableInput enable = {});

    // Appends inputs not yet known (inactive), enables present active entries and disables active
    // entries whose input has gone.
    void poll();

    // Marks the entry of that input; an input not in the list is appended first.
    void setActive(const juce::String& identifier, bool active);

    juce::AudioDeviceManager& deviceManager;
    std::vector<Device> devices;
    Events::TimerCallback timer;

private:
    AvailableInputs available;
    EnableInput enable;
};
} // namespace Kesh::Audio::MidiDevices
