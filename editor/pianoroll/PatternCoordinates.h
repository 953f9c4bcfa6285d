#pragma once

#include "engine/sequencer/NoteEvent.h"

#include <juce_graphics/juce_graphics.h>

// How the piano roll and the note displays map a pattern onto the screen. Horizontally the whole
// pattern: a position is a fraction of the width, as pulse starts and lengths are fractions of the
// pattern. Vertically eleven equal rows, pitch row 69 at the top, 64 (the lowest held note) in the
// middle, 59 at the bottom. The grid splits the width into G equal columns, G being the sequencer's
// grid division.
namespace Kesh::GUI::Plugins::VelorinArp
{
using Pulse = Kesh::Sequencer::TimedEvent<Kesh::Sequencer::NoteEvent>;
using PulseList = Kesh::Sequencer::TimedEvents<Kesh::Sequencer::NoteEvent>;
} // namespace Kesh::GUI::Plugins::VelorinArp

namespace Kesh::GUI::Plugins::VelorinArp::Coordinates
{
constexpr int topRow = 69;
constexpr int middleRow = 64;
constexpr int bottomRow = 59;
constexpr int numRows = topRow - bottomRow + 1;

// One column of the grid as a fraction of the pattern; a division below 1 counts as 1.
double gridStep(int grid);

// The pitch row shown at row index k from the top, and back.
constexpr int rowAt(int rowIndex) { return topRow - rowIndex; }
constexpr int rowIndexOf(int row) { return topRow - row; }

// Where a pulse is drawn, as fractions of the display (rows outside 59 to 69 fall outside it).
juce::Rectangle<float> pulseArea(const Pulse& pulse);

// The grid cell under a point of a component of the given size: its exact fractions
// (column / G, row index / 11, 1 / G, 1 / 11), or an empty rectangle when the point lies outside
// every cell.
juce::Rectangle<double> cellAt(juce::Point<int> position, juce::Point<int> size, int grid);

// The pitch row of a cell given as fractions.
int rowOfCell(const juce::Rectangle<double>& cell);

// The pulse a double click on empty space draws: one grid cell, in the cell under the point
// (points outside the component count as the nearest cell).
Pulse newPulseAt(juce::Point<int> position, juce::Point<int> size, int grid);

// A pulse as the piano roll creates it: enabled, velocity 0.8, probability 1, no random range,
// channel 1, at the given span and row.
Pulse makePulse(double start, double length, int row);

// Whether the pulse covers a horizontal position (the centre of a cell): it starts before it (with
// 0.001 of slack) and ends after it.
bool covers(const Pulse& pulse, double position);
} // namespace Kesh::GUI::Plugins::VelorinArp::Coordinates
