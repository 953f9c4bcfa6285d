/*
 * Checks the arithmetic that turns mouse positions and drags into pulses, without building any
 * component. Times and drags are fractions of the pattern's width and height, while rows run from
 * 69 at the top down to 59. PulseDrags::apply takes the pulse as it was when the drag began plus
 * the whole drag, and returns the placed pulse. The PatternCoordinates tests cover the way from
 * pixels to cells and rows, and from pulses back to drawn areas.
 */
#include "editor/pianoroll/PatternCoordinates.h"
#include "editor/pianoroll/PulseDrags.h"

#include <gtest/gtest.h>

namespace
{
using namespace Kesh::GUI::Plugins::VelorinArp;
using PulseDrags::Drag;

// One drag and its expected result. The mode says which part of the pulse is held; the Drag lists
// the horizontal part, the vertical part (positive is up), whether to snap, and the grid.
struct Case
{
    const char* name;
    int mode;
    double start;
    double length;
    int row;
    Drag drag;
    double newStart;
    double newLength;
    int newRow;
};

TEST(PulseDrags, CursorDragsMoveAndStretchPulsesWithinThePattern)
{
    using namespace PulseDrags;
    // Drags on a 1100-pixel-high roll: one row is 100 pixels, i.e. fy = 1/11.
    const auto row = 1.0 / 11.0;
    // A hundredth of a row, used to probe the rounding of vertical drags: 49 pixels round to no
    // row, 51 to a whole one.
    const auto pixel = 1.0 / 1100.0;
    // With a grid of 8 a step is 0.125, and snapping applies to the resulting edge, not to the
    // drag distance. For the body, 0.25 + 0.07 = 0.32 is 2.56 steps and rounds to 3, so 0.375. For
    // the right handle, the end 0.5 + 0.07 = 0.57 rounds to 0.625, which leaves a length of 0.375.
    // Unsnapped pulses keep at least 0.01; a snapped handle drag that would pass the other edge
    // keeps one step.
    const Case cases[] {
        { "body, horizontal", body, 0.25, 0.25, 64, { 0.1, 0.0, false, 8 }, 0.35, 0.25, 64 },
        { "body past the right edge ends at 1", body, 0.5, 0.25, 64, { 0.4, 0.0, false, 8 }, 0.9, 0.1, 64 },
        { "body start beyond 1 leaves a stub at 0.99", body, 0.5, 0.25, 64, { 0.6, 0.0, false, 8 }, 0.99, 0.01, 64 },
        { "body past the left edge keeps the end", body, 0.1, 0.25, 64, { -0.2, 0.0, false, 8 }, 0.0, 0.15, 64 },
        { "body far past the left edge keeps 0.01", body, 0.1, 0.25, 64, { -0.5, 0.0, false, 8 }, 0.0, 0.01, 64 },
        { "body snapped", body, 0.25, 0.25, 64, { 0.07, 0.0, true, 8 }, 0.375, 0.25, 64 },
        { "body snapped below 0", body, 0.0, 0.25, 64, { -0.2, 0.0, true, 8 }, 0.0, 0.25, 64 },
        { "body snapped to the last step", body, 0.5, 0.25, 64, { 0.6, 0.0, true, 8 }, 0.875, 0.125, 64 },
        { "body one row up", body, 0.25, 0.25, 64, { 0.0, row, false, 8 }, 0.25, 0.25, 65 },
        { "body one row down", body, 0.25, 0.25, 64, { 0.0, -row, false, 8 }, 0.25, 0.25, 63 },
        { "body: a pixel of jitter down keeps the row", body, 0.25, 0.25, 64, { 0.1, -pixel, false, 8 }, 0.35, 0.25,
          64 },
        { "body: a pixel of jitter up keeps the row", body, 0.25, 0.25, 64, { 0.1, pixel, false, 8 }, 0.35, 0.25, 64 },
        { "body: just under half a row keeps it", body, 0.25, 0.25, 64, { 0.0, -49 * pixel, false, 8 }, 0.25, 0.25,
          64 },
        { "body: past half a row takes the next", body, 0.25, 0.25, 64, { 0.0, -51 * pixel, false, 8 }, 0.25, 0.25,
          63 },
        { "body stops at the top row", body, 0.25, 0.25, 68, { 0.0, 3 * row, false, 8 }, 0.25, 0.25, 69 },
        { "body stops at the bottom row", body, 0.25, 0.25, 60, { 0.0, -3 * row, false, 8 }, 0.25, 0.25, 59 },
        { "body brings an old row into the visible ones", body, 0.25, 0.25, 58, { 0.0, 0.0, false, 8 }, 0.25, 0.25,
          59 },
        { "right handle", rightHandle, 0.25, 0.25, 64, { 0.1, 0.0, false, 8 }, 0.25, 0.35, 64 },
        { "right handle keeps 0.01", rightHandle, 0.25, 0.25, 64, { -0.5, 0.0, false, 8 }, 0.25, 0.01, 64 },
        { "right handle stops at 1", rightHandle, 0.25, 0.25, 64, { 0.9, 0.0, false, 8 }, 0.25, 0.75, 64 },
        { "right handle snapped", rightHandle, 0.25, 0.25, 64, { 0.07, 0.0, true, 8 }, 0.25, 0.375, 64 },
        { "right handle snapped keeps one step", rightHandle, 0.25, 0.25, 64, { -0.5, 0.0, true, 8 }, 0.25, 0.125,
          64 },
        { "right handle snapped from an off-grid start", rightHandle, 0.26, 0.25, 64, { 0.0, 0.0, true, 8 }, 0.26,
          0.24, 64 },
        { "right handle ignores the vertical drag", rightHandle, 0.25, 0.25, 64, { 0.0, row, false, 8 }, 0.25, 0.25,
          64 },
        { "left handle keeps the end", leftHandle, 0.25, 0.25, 64, { 0.1, 0.0, false, 8 }, 0.35, 0.15, 64 },
        { "left handle past the end leaves 0.01", leftHandle, 0.25, 0.25, 64, { 0.4, 0.0, false, 8 }, 0.49, 0.01, 64 },
        { "left handle stops at 0", leftHandle, 0.25, 0.25, 64, { -0.5, 0.0, false, 8 }, 0.0, 0.5, 64 },
        { "left handle snapped", leftHandle, 0.25, 0.25, 64, { 0.07, 0.0, true, 8 }, 0.375, 0.125, 64 },
        { "left handle snapped past the end keeps one step", leftHandle, 0.25, 0.25, 64, { 0.4, 0.0, true, 8 }, 0.375,
          0.125, 64 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto from = Coordinates::makePulse(c.start, c.length, c.row);
        const auto placed = PulseDrags::apply(c.mode, from, c.drag);
        // The tolerance is needed because sums such as 0.25 + 0.1 are rounded in binary; the row
        // is an integer and must match exactly.
        EXPECT_NEAR(placed.time.start, c.newStart, 1e-9);
        EXPECT_NEAR(placed.time.length, c.newLength, 1e-9);
        EXPECT_EQ(placed.row, c.newRow);
    }
}

// The vertical fraction is added to the velocity one for one, then limited: 0.5 + 0.9 gives 1 and
// 0.5 - 0.9 gives 0.
TEST(PulseDrags, VelocityFollowsTheVerticalDragWithinZeroAndOne)
{
    EXPECT_FLOAT_EQ(PulseDrags::dragVelocity(0.5f, 0.25), 0.75f);
    EXPECT_FLOAT_EQ(PulseDrags::dragVelocity(0.5f, -0.25), 0.25f);
    EXPECT_EQ(PulseDrags::dragVelocity(0.5f, 0.9), 1.0f);
    EXPECT_EQ(PulseDrags::dragVelocity(0.5f, -0.9), 0.0f);
}

TEST(PatternCoordinates, CellsAreExactFractionsAndGiveTheirRow)
{
    const juce::Point<int> size { 800, 1100 };
    struct CellCase
    {
        juce::Point<int> at;
        double x;
        int row;
    };
    // Columns and rows are both 100 pixels here. Point (150, 100) falls in column 1, and its y is
    // the first pixel of the second row, hence 0.125 and row 68. Point (799, 1099) is the last
    // pixel of all: column 7, so 0.875, and row 59.
    const CellCase cases[] {
        { { 0, 0 }, 0.0, 69 },
        { { 799, 1099 }, 0.875, 59 },
        { { 150, 100 }, 0.125, 68 },
        { { 400, 550 }, 0.5, 64 },
        { { 250, 1000 }, 0.25, 59 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.at.toString());
        const auto cell = Coordinates::cellAt(c.at, size, 8);
        // Eighths are exact in binary, so the cells can be compared without a tolerance.
        EXPECT_EQ(cell.getX(), c.x);
        EXPECT_EQ(cell.getWidth(), 0.125);
        EXPECT_EQ(cell.getHeight(), 1.0 / 11.0);
        EXPECT_EQ(Coordinates::rowOfCell(cell), c.row);
    }

    // The last column of any grid ends exactly at 1.
    for (int grid = 1; grid <= 128; ++grid)
    {
        // Pixel 999 of 1000 lies in the last column even at grid 128, where 999 * 128 / 1000 =
        // 127.87 gives column 127. The sum is compared exactly, although 1 / grid is itself
        // rounded unless the grid is a power of two.
        const auto last = Coordinates::cellAt({ 999, 0 }, { 1000, 1000 }, grid);
        EXPECT_EQ(last.getX() + last.getWidth(), 1.0) << grid;
    }

    // Width and height are exclusive bounds, so 800 and 1100 are already outside. A grid of 0 also
    // gives an empty cell, which callers can test for instead of meeting a division by zero.
    EXPECT_TRUE(Coordinates::cellAt({ 800, 0 }, size, 8).isEmpty());
    EXPECT_TRUE(Coordinates::cellAt({ -1, 0 }, size, 8).isEmpty());
    EXPECT_TRUE(Coordinates::cellAt({ 0, 1100 }, size, 8).isEmpty());
    EXPECT_TRUE(Coordinates::cellAt({ 0, 0 }, size, 0).isEmpty());
}

TEST(PatternCoordinates, EveryRowIndexMapsToItsOwnPitchRow)
{
    for (int k = 0; k < Coordinates::numRows; ++k)
    {
        // Most of these tops are rounded, since k / 11 has no exact binary form. The row must
        // still come out as 69 - k and not slip to a neighbour.
        const juce::Rectangle<double> cell { 0.0, k / 11.0, 0.25, 1.0 / 11.0 };
        EXPECT_EQ(Coordinates::rowOfCell(cell), 69 - k);
    }
}

TEST(PatternCoordinates, PulsesAreDrawnInTheirRowAndSpan)
{
    // Row 67 is two rows below the top row 69, so its top edge is at 2/11.
    const auto area = Coordinates::pulseArea(Coordinates::makePulse(0.25, 0.5, 67));
    EXPECT_FLOAT_EQ(area.getX(), 0.25f);
    EXPECT_FLOAT_EQ(area.getY(), 2.0f / 11.0f);
    EXPECT_FLOAT_EQ(area.getWidth(), 0.5f);
    EXPECT_FLOAT_EQ(area.getHeight(), 1.0f / 11.0f);
}

TEST(PatternCoordinates, ACellCentreIsCoveredByPulsesThatSpanIt)
{
    // 0.3125 is the centre of the third of eight cells, which spans 0.25 to 0.375. A start 0.0005
    // after the centre still counts as covering it, while one 0.0015 after does not. The end is
    // exclusive: a pulse from 0 that ends exactly on the centre misses it, and a negative length
    // covers nothing.
    EXPECT_TRUE(Coordinates::covers(Coordinates::makePulse(0.25, 0.125, 64), 0.3125));
    EXPECT_TRUE(Coordinates::covers(Coordinates::makePulse(0.3130, 0.1, 64), 0.3125));
    EXPECT_FALSE(Coordinates::covers(Coordinates::makePulse(0.3140, 0.1, 64), 0.3125));
    EXPECT_FALSE(Coordinates::covers(Coordinates::makePulse(0.0, 0.3125, 64), 0.3125));
    EXPECT_FALSE(Coordinates::covers(Coordinates::makePulse(0.25, -0.1, 64), 0.3125));
}

TEST(PatternCoordinates, ADoubleClickDrawsOneCellUnderThePoint)
{
    const juce::Point<int> size { 800, 1100 };
    // The pulse starts at the left edge of the clicked cell and is one grid step long, so 1/8
    // here.
    const auto top = Coordinates::newPulseAt({ 0, 0 }, size, 8);
    EXPECT_EQ(top.event.noteNum, 69);
    EXPECT_EQ(top.time.start, 0.0);
    EXPECT_EQ(top.time.length, 0.125);
    EXPECT_TRUE(top.enabled);
    EXPECT_EQ(top.event.velocity, 0.8f);
    EXPECT_EQ(top.event.probability, 1.0f);
    EXPECT_EQ(top.event.channel, 1);

    // The last pixel falls in column 7, so the new pulse starts at 7/8 and ends exactly at the
    // pattern's end.
    const auto bottomRight = Coordinates::newPulseAt({ 799, 1099 }, size, 8);
    EXPECT_EQ(bottomRight.event.noteNum, 59);
    EXPECT_EQ(bottomRight.time.start, 0.875);
}
} // namespace
