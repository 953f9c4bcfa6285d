#include "audio/dsp/FeedbackDelay.h"

#include <algorithm>

namespace Kesh::Audio::Filters
{
FeedbackDelay::FeedbackDelay() noexcept = default;

void FeedbackDelay::prepareLine(const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    lineRate = spec.sampleRate;

    // Channels past the second share the two sets, so two lines are all that is ever kept.
    const auto numSets = (int) std::min<juce::uint32>(spec.numChannels, 2);

    if (line.getNumChannels() != numSets || line.getNumSamples() != lineLength)
        line.setSize(numSets, lineLength);

    delayTime.prepare(spec.sampleRate);
    feedbackGain.prepare(spec.sampleRate);
    reset();
}

void FeedbackDelay::reset()
{
    feedback = {};
    line.clear();
    writePosition = {};
    readPosition = {};
    delayTime.snapToTarget();
    feedbackGain.snapToTarget();
}
} // namespace Kesh::Audio::Filters
