#include "gui/meters/MeterReader.h"

#include "framework/events/SharedTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kesh::GUI::Visualizers
{
MeterReader::MeterReader(Audio::LevelMeterSource& sourceToUse)
    : source(sourceToUse), tick(Events::SharedTimer::getInstance(), [this] { update(); }, true)
{
    source.displays.fetch_add(1);
    smoothing.reset(1);
    smoothing.setCurrentAndTargetValue(0.0f);
}

MeterReader::~MeterReader()
{
    source.displays.fetch_sub(1);
}

void MeterReader::update()
{
    const auto level = source.level.load();
    // A cube root lifts quiet levels into view.
    const auto shown = level > 0.0f ? std::exp(std::log(level) / 3.0f) : 0.0f;
    const auto next = smoothing.getNextValue();

    if (next < shown)
        startRamp(shown, 1);
    else if (next > shown)
        startRamp(shown, fallSteps);

    if (next == value)
        return;

    value = next;
    changed.call();
}

void MeterReader::startRamp(float level, int steps)
{
    // From where the ramp is now, not from its old target: a fall restarted on every tick then
    // moves a fixed share of the remaining way.
    const auto current = smoothing.getCurrentValue();
    smoothing.setCurrentAndTargetValue(current);
    smoothing.reset(steps);

    // A negligible difference starts no ramp, so a falling value settles (after about 17 s of
    // silence) and the bar stops repainting.
    const auto difference = std::abs(level - current);
    const auto negligible = difference <= std::numeric_limits<float>::min()
                            || difference <= std::max(std::abs(current), level) * std::numeric_limits<float>::epsilon();
    if (! negligible)
        smoothing.setTargetValue(level);
}

MeterRepainter::MeterRepainter(Audio::LevelMeterSource& source, Ref<juce::Component> component)
    : reader(source), repaintListener()
{
    repaintListener.callback = [safe = juce::Component::SafePointer<juce::Component>(component.get())] {
        if (safe != nullptr)
            safe->repaint();
    };
    reader.changed.add(repaintListener);
    repaintListener.callback();
}
} // namespace Kesh::GUI::Visualizers
