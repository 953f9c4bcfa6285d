/*
 * Turns delay settings into a processed block. Settings and tempo first become targets for the
 * loop filter, delay time, feedback and the two mix gains; the buffer then runs through the delay
 * in pieces no longer than the prepared dry copy. Within a piece the dry signal is saved, the
 * delay overwrites the piece with wet signal, and the two are scaled and summed.
 */
#include "audio/dsp/DelayStage.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Audio::AnalogDelay
{
namespace
{
constexpr float halfPi = 1.5707964f;
constexpr double fallbackBpm = 100.0;
} // namespace

float getLoopCutoff(float analog) noexcept
{
    const auto a = std::clamp(1.0f - analog, 0.0f, 1.0f);
    // A power curve, a^4.4667, written as exp and log; zero is split off because log(0) is minus
    // infinity. Analog 0.5 gives a = 0.5, whose power is about 0.0452, so 100 + 900 = 1000 Hz.
    return 100.0f + 19900.0f * (a > 0.0f ? std::exp(4.4666996f * std::log(a)) : 0.0f);
}

double getDelaySeconds(const Settings& settings, double bpm, const TimeMap& timeMap) noexcept
{
    if (settings.mode != Settings::sync)
        return (double) settings.time;

    const auto tempo = std::isfinite(bpm) && bpm > 0.0 ? bpm : fallbackBpm;
    // Row 2 ("1/4", 1 beat) at 120 BPM gives 1 * 60 / 120 = 0.5 s.
    return timeMap.getBeats(settings.timeSync) * 60.0 / tempo;
}

DelayStage::DelayStage() : timeMap(TimeMap::getInstance()) {}

void DelayStage::prepare(const juce::dsp::ProcessSpec& spec)
{
    delay.prepare(spec);
    dryGain.prepare(spec.sampleRate);
    wetGain.prepare(spec.sampleRate);
    dryCopy.setSize((int) spec.numChannels, (int) spec.maximumBlockSize);
}

void DelayStage::reset()
{
    delay.reset();
}

void DelayStage::applySettings(const Settings& settings, double bpm) noexcept
{
    const auto newCutoff = getLoopCutoff(settings.analog);

    // The cached values start at -1, so the first block sets the filter; later blocks skip
    // recomputing its coefficients until the cutoff changes.
    if (newCutoff != cutoff || q != 1.0f)
    {
        cutoff = newCutoff;
        q = 1.0f;
        delay.setFilter(cutoff, q);
    }

    // The delay counts in samples: 0.5 s at 48 kHz becomes 24000.
    delay.setDelayTime((float) (getDelaySeconds(settings, bpm, timeMap) * (double) delay.getSampleRate()));
    delay.setFeedbackGain(std::clamp(settings.feedback, 0.0f, maximumFeedback));

    const auto mix = std::clamp(settings.mix, 0.0f, 1.0f);
    dryGain.setTarget(std::cos(mix * halfPi));
    wetGain.setTarget(std::sin(mix * halfPi));
}

void DelayStage::process(juce::AudioBuffer<float>& buffer, const Settings& settings, double bpm) noexcept
{
    applySettings(settings, bpm);

    const auto numChannels = std::min(buffer.getNumChannels(), dryCopy.getNumChannels());
    const auto pieceLength = dryCopy.getNumSamples();

    // A zero piece length would keep the loop below from advancing.
    if (numChannels == 0 || pieceLength == 0)
        return;

    // With 512 samples prepared, a buffer of 1200 runs as 512, 512 and 176.
    for (int start = 0; start < buffer.getNumSamples(); start += pieceLength)
    {
        const auto length = std::min(pieceLength, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> piece(buffer.getArrayOfWritePointers(), numChannels, start, length);
        processPiece(piece);
    }
}

void DelayStage::processPiece(juce::AudioBuffer<float>& piece) noexcept
{
    const auto numChannels = piece.getNumChannels();
    const auto length = piece.getNumSamples();
    juce::AudioBuffer<float> dry(dryCopy.getArrayOfWritePointers(), numChannels, 0, length);

    for (int c = 0; c < numChannels; ++c)
        dry.copyFrom(c, 0, piece, c, 0, length);

    delay.process(piece);

    // Both ramps step over the same length, which keeps the dry and wet glides aligned across
    // pieces.
    dryGain.forEachSegment(length, [&dry](int s, int n, float gain) { GainRamp::applyGain(dry, s, n, gain); });
    wetGain.forEachSegment(length, [&piece](int s, int n, float gain) { GainRamp::applyGain(piece, s, n, gain); });

    for (int c = 0; c < numChannels; ++c)
        piece.addFrom(c, 0, dry, c, 0, length);
}
} // namespace Kesh::Audio::AnalogDelay
