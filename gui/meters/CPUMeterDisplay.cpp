#include "gui/meters/CPUMeterDisplay.h"

namespace Kesh::GUI
{
namespace
{
// The display is its own window, so the reference height is its own.
constexpr float textHeight = 0.2f;
} // namespace

CPUMeterDisplay::CPUMeterDisplay(juce::AudioProcessLoadMeasurer& measurer)
    : load(measurer), timer(1, [this] { readLoad(); }, true)
{
    label.fontHeight = textHeight;
    addAndMakeVisible(label);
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
    label.setText("CPU: " + juce::String(percent) + "%");
}

void CPUMeterDisplay::resized()
{
    label.setBounds(getLocalBounds());
}
} // namespace Kesh::GUI
