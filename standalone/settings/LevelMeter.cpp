/*
 * Samples the input level on a timer and draws it on a cube root scale, which lifts quiet signals:
 * 0.001 draws as 0.1 and 0.125 as 0.5.
 */
#include "standalone/settings/LevelMeter.h"

#include <cmath>

namespace Kesh::GUI::Standalone::Settings
{
LevelMeter::LevelMeter(juce::AudioDeviceManager& manager)
    : deviceManager(manager), source(manager.getInputLevelGetter()), timer(20, [this] { poll(); }, false)
{
}

float LevelMeter::drawnValue(float value)
{
    return value > 0.0f ? std::exp(std::log(value) / 3.0f) : 0.0f;
}

void LevelMeter::poll()
{
    if (! isShowing())
    {
        // Clearing while hidden makes a level above the threshold repaint once the bar shows
        // again.
        level = 0.0f;
        return;
    }

    const auto current = (float) source->getCurrentLevel();
    if (std::abs(current - level) > 0.005f)
    {
        level = current;
        repaint();
    }
}

void LevelMeter::paint(juce::Graphics& g)
{
    getLookAndFeel().drawLevelMeter(g, getWidth(), getHeight(), drawnValue(level));
}
} // namespace Kesh::GUI::Standalone::Settings
