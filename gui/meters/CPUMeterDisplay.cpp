#include "gui/meters/CPUMeterDisplay.h"

namespace Kesh::GUI
{
namespace
{
// The text's height as a share of the display's height, as the toolkit's labels size theirs.
constexpr float textHeightFraction = 0.2f;
} // namespace

CPUMeterDisplay::CPUMeterDisplay(juce::AudioProcessLoadMeasurer& measurer)
    : load(measurer), timer(1, [this] { readLoad(); }, true)
{
    setSize(200, 200);
}

int CPUMeterDisplay::percentFor(double loadProportion)
{
    return (int) (juce::jlimit(0.0, 1.0, loadProportion) * 100.0);
}

void CPUMeterDisplay::readLoad()
{
    const auto percent = percentFor(load.getLoadAsProportion());
    if ((double) percent == lastShown)
        return;

    lastShown = percent;
    text = "CPU: " + juce::String(percent) + "%";
    repaint();
}

void CPUMeterDisplay::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font((float) getHeight() * textHeightFraction));
    g.drawText(text, getLocalBounds(), juce::Justification::centred, false);
}
} // namespace Kesh::GUI
