#pragma once

#include "gui/meters/MeterReader.h"

namespace Kesh::GUI::Visualizers
{
// A vertical level bar growing from the bottom; its colour at any height is that of the whole
// bar's gradient (green at the bottom, yellow halfway, red at the top). It takes no clicks and
// repaints only when the shown level changes. Message thread only.
class MeterBar : public juce::Component
{
public:
    explicit MeterBar(Audio::LevelMeterSource& source);

    virtual juce::ColourGradient getGradient();
    // The reader's value, kept to 0..1.
    virtual float getLevel();

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::ColourGradient gradient;
    MeterRepainter repainter;
};
} // namespace Kesh::GUI::Visualizers
