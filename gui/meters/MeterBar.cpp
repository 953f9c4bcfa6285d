/*
 * Paints the level as the lower part of a gradient that spans the whole bar; the repainter asks
 * for a new paint when the value changes.
 */
#include "gui/meters/MeterBar.h"

namespace Kesh::GUI::Visualizers
{
namespace
{
constexpr float cornerSize = 2.0f;
} // namespace

MeterBar::MeterBar(Audio::LevelMeterSource& source) : repainter(source, this)
{
    setInterceptsMouseClicks(false, false);
}

juce::ColourGradient MeterBar::getGradient()
{
    juce::ColourGradient result(juce::Colours::red, 0.0f, 0.0f, juce::Colours::green, 0.0f, (float) getHeight(), false);
    result.addColour(0.5, juce::Colours::yellow);
    return result;
}

float MeterBar::getLevel()
{
    return juce::jlimit(0.0f, 1.0f, repainter.reader.getValue());
}

void MeterBar::resized()
{
    // The gradient's end points depend on the height, so a new size needs a new gradient.
    gradient = getGradient();
}

void MeterBar::paint(juce::Graphics& g)
{
    const auto level = getLevel();
    if (level <= 0.0f)
        return;

    g.setGradientFill(gradient);
    const auto height = (float) getHeight();
    // y runs downwards: level 0.25 in a bar 200 high fills from y = 150 for a height of 50.
    g.fillRoundedRectangle(0.0f, (1.0f - level) * height, (float) getWidth(), level * height, cornerSize);
}
} // namespace Kesh::GUI::Visualizers
