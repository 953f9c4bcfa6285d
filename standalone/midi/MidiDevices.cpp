/*
 * Keeps a list of MIDI inputs that can outlast the devices being plugged in, and brings the device
 * manager into line with it. poll fetches the inputs now present, appends unknown ones as inactive
 * and switches active entries on or off. setActive changes the list alone, so a choice made there
 * reaches the device manager at the next poll; the same holds for entries loaded through
 * reflectDeviceList.
 */
#include "standalone/midi/MidiDevices.h"

#include <algorithm>

namespace Kesh::Audio::MidiDevices
{
void Device::reflect(Reflector& reflector)
{
    Reflector::addValue(reflector, "id", id);
    Reflector::addValue(reflector, "name", name);
    Reflector::addValue(reflector, "active", active);
}

void reflectDeviceList(Reflector& reflector, const juce::String& childName, std::vector<Device>& devices)
{
    if (reflector.isLoading())
    {
        const auto count = reflector.getNumChildren();
        // A negative count gives an empty list. A stored child that is no Reflector still keeps
        // its slot, so later positions match.
        devices.resize((size_t) std::max(0, count));
        for (int i = 0; i < count; ++i)
            if (auto* child = Reflector::asReflector(reflector.getChild(i)))
                devices[(size_t) i].reflect(*child);
        return;
    }

    for (auto& device : devices)
        if (auto* child = Reflector::asReflector(reflector.appendChild(childName.toStdString())))
            device.reflect(*child);
}

Manager::Manager(juce::AudioDeviceManager& manager, AvailableInputs availableInputs, EnableInput enableInput)
    : deviceManager(manager),
      timer(1, [this] { poll(); }, false),
      available(availableInputs ? std::move(availableInputs) : AvailableInputs([] { return juce::MidiInput::getAvailableDevices(); })),
      enable(enableInput ? std::move(enableInput)
                         : EnableInput([this](const juce::String& id, bool on) { deviceManager.setMidiInputDeviceEnabled(id, on); }))
{
    // Only the one poll here runs by default; the holder polls again once the saved list is in.
    timer.stopTimer();
    poll();
}

void Manager::poll()
{
    // One snapshot serves both passes, so they agree on which inputs are present.
    const auto inputs = available();

    for (const auto& input : inputs)
    {
        const auto entry = std::find_if(devices.begin(), devices.end(), [&](const Device& d) { return d.id == input.identifier; });
        if (entry == devices.end())
            devices.push_back({ input.identifier, input.name, false });
        else if (entry->active)
            enable(input.identifier, true);
    }

    // This pass walks the list, because an unplugged device no longer appears among the inputs.
    // Inactive entries are skipped: poll does not switch an input off for being unticked.
    for (const auto& device : devices)
    {
        if (! device.active)
            continue;
        const auto present = std::any_of(inputs.begin(), inputs.end(), [&](const juce::MidiDeviceInfo& input)
                                         { return input.name == device.name && input.identifier == device.id; });
        if (! present)
            enable(device.id, false);
    }
}

void Manager::setActive(const juce::String& identifier, bool active)
{
    auto entry = std::find_if(devices.begin(), devices.end(), [&](const Device& d) { return d.id == identifier; });
    if (entry == devices.end())
    {
        juce::String name;
        for (const auto& input : available())
            if (input.identifier == identifier)
                name = input.name;
        devices.push_back({ identifier, name, false });
        // push_back may move the vector's storage, so the iterator is taken afresh.
        entry = devices.end() - 1;
    }
    entry->active = active;
}
} // namespace Kesh::Audio::MidiDevices
