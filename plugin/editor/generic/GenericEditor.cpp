/*
 * Shows every automatable parameter as a square cell in a grid that scrolls vertically inside a
 * resizable window. A resize travels down from the editor to the scroller, which sets the panel's
 * width and height, and the panel then places its cells. Both levels take the column count from
 * the same width, so the height matches the rows placed.
 */
#include "plugin/editor/generic/GenericEditor.h"

namespace Kesh::GUI::GenericEditor
{
ParametersPanel::ParametersPanel(juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        if (parameter == nullptr || ! parameter->isAutomatable())
            continue;

        rows.push_back(std::make_unique<Parameter>(processor, *parameter));
        addAndMakeVisible(*rows.back());
    }
}

int ParametersPanel::columnsFor(int width)
{
    // Integer division drops a partial column, and the floor of 1 keeps the divisions by this
    // count valid at width 0.
    return juce::jmax(1, width / cellSize);
}

void ParametersPanel::resized()
{
    const auto columns = columnsFor(getWidth());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto index = (int) i;
        rows[i]->setBounds((index % columns) * cellSize, (index / columns) * cellSize, cellSize, cellSize);
    }
}

ScrollableParameters::ScrollableParameters(juce::AudioProcessor& processor) : panel(new ParametersPanel(processor))
{
    viewport.setViewedComponent(panel, true);
    viewport.setScrollBarsShown(true, false);
    addAndMakeVisible(viewport);
}

void ScrollableParameters::resized()
{
    const auto columns = ParametersPanel::columnsFor(getWidth());
    const auto count = (int) panel->rows.size();
    // Rounds up so that a part-filled last row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const auto rowsNeeded = (count + columns - 1) / columns;
    panel->setBounds(panel->getX(), panel->getY(), getWidth(), ParametersPanel::cellSize * rowsNeeded);
    viewport.setBounds(getLocalBounds());
}

Editor::Editor(juce::AudioProcessor& processorToShow) : juce::AudioProcessorEditor(processorToShow), parameters(processorToShow)
{
    addAndMakeVisible(parameters);
    setResizable(true, true);
    setSize(400, 300);
}

Editor::~Editor() = default;

void Editor::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
}

void Editor::resized()
{
    parameters.setBounds(getLocalBounds());
}
} // namespace Kesh::GUI::GenericEditor
