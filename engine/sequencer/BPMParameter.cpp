/*
 * Converts a tempo held in one atomic between beats per minute, a skewed 0 to 1 position and text.
 */
#include "engine/sequencer/BPMParameter.h"

#include <algorithm>
#include <cmath>

namespace Kesh::Sequencer
{
float BPMParameter::getValue() const
{
    // 150 BPM gives 149 / 998, about 0.1493, which the skew then raises to 0.5.
    const auto p = std::clamp((static_cast<double>(value.load()) - 1.0) / 998.0, 0.0, 1.0);
    return static_cast<float>(std::pow(p, skew));
}

juce::String BPMParameter::getCurrentText() const
{
    return juce::String(static_cast<int>(value.load()));
}

void BPMParameter::setFromText(const juce::String& text)
{
    const auto x = Parameters::leadingNumber(text);
    auto snapped = 1.0 + std::floor((x - 1.0) * 10000.0 + 0.5) / 10000.0;
    // NaN compares false with both limits, so std::clamp would let it through.
    if (std::isnan(snapped))
        snapped = minBpm;
    value.exchange(static_cast<float>(std::clamp(snapped, static_cast<double>(minBpm), static_cast<double>(maxBpm))));
}

void BPMParameter::setValueNotifyingHost(float normalised)
{
    const auto v = std::clamp(static_cast<double>(normalised), 0.0, 1.0);
    // The exponent is 1 / skew, which undoes getValue: 0.5 gives 150 BPM.
    value.exchange(static_cast<float>(1.0 + 998.0 * std::pow(v, 2.7437274)));
}

float BPMParameter::getPlainValue() const
{
    return value.load();
}
} // namespace Kesh::Sequencer
