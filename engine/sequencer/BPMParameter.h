#pragma once

#include "framework/parameters/Parameter.h"

#include <atomic>

namespace Kesh::Sequencer
{
// The engine tempo in beats per minute, 1..999. Its normalised form is skewed so that 150 BPM sits
// in the middle. The value is an atomic: the audio thread reads it every block while the editor
// edits it. Stored through the base reflect as its whole-number text, so a saved tempo keeps only
// its whole beats per minute.
class BPMParameter : public Parameters::Parameter
{
public:
    explicit BPMParameter(float initialBpm = 100.0f) : value(initialBpm) {}

    static constexpr float minBpm = 1.0f;
    static constexpr float maxBpm = 999.0f;
    // ln 0.5 / ln(149/998): the skew that puts 150 BPM at 0.5.
    static constexpr double skew = 0.36446768;

    float getValue() const override;
    // The tempo truncated toward zero, "120" for 120.7.
    juce::String getCurrentText() const override;
    // The leading number, snapped to steps of 0.0001 from 1 and clamped to 1..999.
    void setFromText(const juce::String& text) override;
    void setValueNotifyingHost(float normalised) override;
    float getPlainValue() const override;
    // 100 BPM.
    float getDefaultValue() const override { return 0.43078282f; }
    bool isGestureActive() const override { return gesture; }
    void beginGesture() override { gesture = true; }
    void endGesture() override { gesture = false; }

    bool gesture = false;
    std::atomic<float> value;
};
} // namespace Kesh::Sequencer
