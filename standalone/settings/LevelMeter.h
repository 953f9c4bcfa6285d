#pragma once

#include "framework/events/TimerCallback.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Standalone::Settings
{
// The input level bar beside the input device box: polls the device manager's input level 20
// times a second and repaints only when it moved by more than 0.005. Message thread only; the
// audio callback only writes the level.
class LevelMeter : public juce::Component
{
public:
    explicit LevelMeter(juce::AudioDeviceManager& deviceManager);

    void paint(juce::Graphics& g) override;

    // One poll, as the timer runs it.
    void poll();
    float getShownLevel() const { return level; }

    // What the bar draws for a level: its cube root (0 for 0).
    static float drawnValue(float level);

private:
    juce::AudioDeviceManager& deviceManager;
    juce::AudioDeviceManager::LevelMeter::Ptr source;
    float level = 0.0f;
    Events::TimerCallback timer;
};
} // namespace Kesh::GUI::Standalone::Settings
