#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace Kesh::GUI::Standalone
{
// What the device settings panel and its channel lists need of the device selector.
struct AudioDeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;
    int minInputs = 0;
    int maxInputs = 0;
    int minOutputs = 0;
    int maxOutputs = 0;
    bool stereoPairs = false;
};
} // namespace Kesh::GUI::Standalone
