#pragma once

#include "audio/dsp/DelayFilter.h"
#include "audio/dsp/FilteredDelay.h"
#include "audio/dsp/GainRamp.h"
#include "audio/dsp/TimeMap.h"

namespace Kesh::Audio::AnalogDelay
{
// The delay's settings as plain values, read from its parameters once per block.
struct Settings
{
    enum Mode
    {
        sync = 0,
        free = 1
    };

    int mode = sync;
    float time = 0.1f;                    // seconds, "Free" mode
    int timeSync = TimeMap::defaultIndex; // TimeMap row, "Sync" mode
    float feedback = 0.1f;
    float mix = 0.0f;
    float analog = 0.5f;
};

// Loop filter cutoff for an "Analog" amount: 20 kHz at 0, 1 kHz at 0.5, 100 Hz at 1.
float getLoopCutoff(float analog) noexcept;

// Delay time in seconds: the free time, or the synced division at the tempo (100 BPM when the
// tempo is missing or not positive).
double getDelaySeconds(const Settings& settings, double bpm, const TimeMap& timeMap) noexcept;

// The synthesiser's delay in its mix: runs the filtered delay on the signal and blends dry and wet
// with equal-power gains (cos and sin of mix * pi/2), each gliding over 0.1 s.
//
// Construct and prepare on the message thread (or in prepareToPlay, audio stopped): prepare
// allocates the line and the dry copy. process runs on the audio thread and allocates nothing.
class DelayStage
{
public:
    using Delay = Filters::FilteredDelay<DelayFilter>;

    DelayStage();

    void prepare(const juce::dsp::ProcessSpec& spec);
    void reset();

    // Audio thread. A buffer longer than the prepared block size is processed in pieces.
    void process(juce::AudioBuffer<float>& buffer, const Settings& settings, double bpm) noexcept;

    const Delay& getDelay() const noexcept { return delay; }
    Delay& getDelay() noexcept { return delay; }

    // The fed-back share of each repeat; kept below the point where the loop would grow.
    static constexpr float maximumFeedback = 0.4f;

private:
    void applySettings(const Settings& settings, double bpm) noexcept;
    void processPiece(juce::AudioBuffer<float>& piece) noexcept;

    const TimeMap& timeMap;
    Delay delay;
    GainRamp dryGain { 0.1 };
    GainRamp wetGain { 0.1 };
    juce::AudioBuffer<float> dryCopy;
    float cutoff = -1.0f;
    float q = -1.0f;
};
} // namespace Kesh::Audio::AnalogDelay
