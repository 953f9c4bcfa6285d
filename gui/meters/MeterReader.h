#pragma once

#include "engine/product/state/LevelMeterSource.h"
#include "framework/core/Ref.h"
#include "framework/events/Broadcaster.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Kesh::GUI::Visualizers
{
// Reads an output level published by the audio thread on every shared 10 ms tick and turns it into
// the value a meter shows: the cube root of the level, rising at once (shown one tick later) and
// falling a twentieth of the remaining way per tick. The source counts its readers, so the audio
// side measures only while one is attached. Message thread only; the source must outlive it.
class MeterReader
{
public:
    explicit MeterReader(Audio::LevelMeterSource& source);
    ~MeterReader();

    MeterReader(const MeterReader&) = delete;
    MeterReader& operator=(const MeterReader&) = delete;

    float getValue() const { return value; }

    // Called whenever the shown value changes.
    Events::Broadcaster changed;

private:
    void update();
    // A ramp from the current value to `level` over `steps` ticks.
    void startRamp(float level, int steps);

    const int fallSteps = 20;
    float value = 0.0f;
    Audio::LevelMeterSource& source;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoothing;
    Events::Listener tick;
};

// A reader that repaints a component whenever the shown value changes. Message thread only.
class MeterRepainter
{
public:
    MeterRepainter(Audio::LevelMeterSource& source, Ref<juce::Component> component);

    MeterReader reader;

private:
    Events::Listener repaintListener;
};
} // namespace Kesh::GUI::Visualizers
