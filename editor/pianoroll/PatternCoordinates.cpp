/*
 * Converts between pixels, grid cells and pulses. Points become whole column and row numbers
 * before they become fractions, so results lie on cell edges. The cell lookup rejects points
 * outside, while the double-click pulse pulls them in to the nearest cell.
 */
#include "editor/pianoroll/PatternCoordinates.h"

#include <algorithm>
#include <cmath>

namespace Kesh::GUI::Plugins::VelorinArp::Coordinates
{
double gridStep(int grid)
{
    return 1.0 / static_cast<double>(std::max(1, grid));
}

juce::Rectangle<float> pulseArea(const Pulse& pulse)
{
    // Row 64 has index 5, so its top edge is at 5/11 of the height.
    return { static_cast<float>(pulse.time.start),
             static_cast<float>(rowIndexOf(pulse.event.noteNum)) / static_cast<float>(numRows),
             static_cast<float>(pulse.time.length), 1.0f / static_cast<float>(numRows) };
}

juce::Rectangle<double> cellAt(juce::Point<int> position, juce::Point<int> size, int grid)
{
    if (grid < 1 || position.x < 0 || position.y < 0 || position.x >= size.x || position.y >= size.y)
        return {};

    // Integer division picks the cell: x 130 of 400 with grid 16 gives 2080 / 400 = 5, a start of
    // 5/16. The bounds test above has already ruled out a zero size.
    const auto column = (position.x * grid) / size.x;
    const auto rowIndex = (position.y * numRows) / size.y;
    // Whole-number ratios, so that a note drawn in the last column ends exactly at 1.
    return { static_cast<double>(column) / grid, static_cast<double>(rowIndex) / numRows, 1.0 / grid,
             1.0 / numRows };
}

int rowOfCell(const juce::Rectangle<double>& cell)
{
    // Rounded, not truncated: k / 11 scaled back must give k again.
    return rowAt(static_cast<int>(std::lround(cell.getY() * numRows)));
}

Pulse newPulseAt(juce::Point<int> position, juce::Point<int> size, int grid)
{
    const auto cells = std::max(1, grid);
    // With 16 cells, x equal to the width gives 16, which is clamped to 15; a negative x gives
    // column 0.
    const auto column = std::clamp(static_cast<int>(std::floor(static_cast<double>(position.x) * cells / size.x)), 0,
                                   cells - 1);
    const auto rowIndex = std::clamp(
        static_cast<int>(std::floor(static_cast<double>(position.y) * numRows / size.y)), 0, numRows - 1);
    return makePulse(static_cast<double>(column) / cells, 1.0 / cells, rowAt(rowIndex));
}

Pulse makePulse(double start, double length, int row)
{
    Pulse pulse;
    pulse.time = { start, length };
    pulse.event.probability = 1.0f;
    pulse.event.velocityMin = 0.0f;
    pulse.event.velocityMax = 0.0f;
    pulse.event.velocity = 0.8f;
    pulse.event.channel = 1;
    pulse.event.noteNum = row;
    pulse.enabled = true;
    return pulse;
}

bool covers(const Pulse& pulse, double position)
{
    const auto& time = pulse.time;
    // A pulse starting less than 0.001 after the position still counts. The end has no slack, so a
    // pulse ending exactly there does not cover it.
    return time.start < position + 0.001 && position < std::max(time.start + time.length, time.start);
}
} // namespace Kesh::GUI::Plugins::VelorinArp::Coordinates
