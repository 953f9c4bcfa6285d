#include "editor/pianoroll/Grid.h"

#include "editor/pianoroll/PatternCoordinates.h"
#include "editor/pianoroll/PianoRollStyle.h"
#include "engine/product/ui/UpdateContainer.h"
#include "gui/utils/FlexLayout.h"
#include "gui/utils/TextLine.h"
#include "plugin/editor/Utils.h"

#include <algorithm>

namespace Kesh::GUI::Plugins::VelorinArp
{
void GridBox::resized()
{
    const auto referenceWidth = static_cast<float>(Utils::getReferenceWidth(*this));
    if (referenceWidth <= 0.0f)
        return;

    const auto relative = static_cast<float>(getWidth()) / referenceWidth;
    const auto* name = relative >= 0.04f ? "DefaultStroke" : relative >= 0.02f ? "ThinStroke" : "ThinnerStroke";
    stroke = static_cast<float>(scheme.getConstant(name)) * referenceWidth;
}

void GridBox::paint(juce::Graphics& g)
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    g.setColour(scheme.getColour("GridColor"));
    g.drawRoundedRectangle(stroke / 2.0f, stroke / 2.0f, std::max(0.0f, width - stroke),
                           std::max(0.0f, height - stroke), Style::cornerRadius(*this), stroke);
}

Grid::Grid(Kesh::Sequencer::Modifiers::StepPulseSequencer& sequencerToUse)
    : sequencer(sequencerToUse), gridListener(sequencer.grid, [this] { rebuildCells(); }, true)
{
    setInterceptsMouseClicks(false, false);
}

void Grid::rebuildCells()
{
    const auto count = static_cast<std::size_t>(Coordinates::numRows * std::max(0, sequencer.grid));
    if (cells.size() > count)
        cells.resize(count);
    while (cells.size() < count)
        cells.push_back(std::make_unique<GridBox>());
    for (auto& cell : cells)
        addAndMakeVisible(*cell);
    resized();
}

void Grid::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto columns = cells.size() / Coordinates::numRows;
    Utils::FlexLayout layout(nullptr, nullptr);
    layout.box.flexDirection = juce::FlexBox::Direction::column;
    std::vector<juce::Component*> row(columns);
    for (std::size_t k = 0; k < static_cast<std::size_t>(Coordinates::numRows); ++k)
    {
        for (std::size_t column = 0; column < columns; ++column)
            row[column] = cells[k * columns + column].get();
        const Utils::FlexLayout rowLayout(row.data(), row.data() + row.size());
        layout.addNested(rowLayout.box, 1.0f / static_cast<float>(Coordinates::numRows));
    }
    layout.box.performLayout(getLocalBounds().toFloat());
    Utils::applyFlexBounds(layout.box);
}

bool Grid::removeCovering()
{
    const auto row = Coordinates::rowOfCell(cellArea);
    const auto centre = cellArea.getCentreX();
    auto& pulses = sequencer.pulses;
    const auto before = pulses.size();
    pulses.erase(std::remove_if(pulses.begin(), pulses.end(), [&](const auto& pulse)
                                { return pulse.event.noteNum == row && Coordinates::covers(pulse, centre); }),
                 pulses.end());
    return pulses.size() != before;
}

bool Grid::removeNoteAt()
{
    if (cellArea.getWidth() <= 0.0 || cellArea.getHeight() <= 0.0)
        return false;
    if (! removeCovering())
        return false;

    sequencer.broadcaster.call();
    Helpers::commitEdit(*this, "Remove");
    return true;
}

void Grid::createNoteAt()
{
    if (cellArea.getWidth() <= 0.0 || cellArea.getHeight() <= 0.0)
        return;

    if (removeCovering())
        sequencer.broadcaster.call();
    sequencer.pulses.add(Coordinates::makePulse(cellArea.getX(), cellArea.getWidth(), Coordinates::rowOfCell(cellArea)));
    sequencer.broadcaster.call();
    Helpers::commitEdit(*this, "Create");
}
} // namespace Kesh::GUI::Plugins::VelorinArp
