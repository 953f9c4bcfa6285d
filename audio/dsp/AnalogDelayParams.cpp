/*
 * Declares the delay's host parameters with their ranges and defaults, and gathers their current
 * values into the plain Settings that DelayStage takes for a block.
 */
#include "audio/dsp/AnalogDelayParams.h"

namespace Kesh::Audio::AnalogDelay
{
Params::Params()
    : mode("Mode", "Mode", juce::StringArray { "Sync", "Free" }, (int) Settings::sync),
      time("Time", "Time", 0.01f, 1.0f, 0.1f),
      timeSync("TimeSync", "TimeSync", TimeMap::getInstance().getNames(), TimeMap::defaultIndex),
      feedback("Feedback", "Feedback", 0.0f, DelayStage::maximumFeedback, 0.1f),
      mix("Mix", "Mix", 0.0f, 1.0f, 0.0f),
      analog("Analog", "Analog", 0.0f, 1.0f, 0.5f)
{
    for (auto* holder : std::initializer_list<ParamHolderBase*> { &mode, &time, &timeSync, &feedback, &mix, &analog })
        add(*holder);
}

Settings Params::getSettings() const noexcept
{
    Settings settings;
    // The index is stored as the mode number, so the order "Sync", "Free" must match
    // Settings::sync (0) and Settings::free (1).
    settings.mode = mode.parameter->getIndex();
    settings.time = time.parameter->get();
    settings.timeSync = timeSync.parameter->getIndex();
    settings.feedback = feedback.parameter->get();
    settings.mix = mix.parameter->get();
    settings.analog = analog.parameter->get();
    return settings;
}
} // namespace Kesh::Audio::AnalogDelay
