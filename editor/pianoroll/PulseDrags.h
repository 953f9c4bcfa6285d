#pragma once

#include "editor/pianoroll/PatternCoordinates.h"

// Where a cursor-brush drag puts a pulse, from the pulse as it was at mouse down and the distance
// dragged. Pure arithmetic, so that every rule can be checked without a component.
namespace Kesh::GUI::Plugins::VelorinArp::PulseDrags
{
// What part of a note box a press landed on.
enum DragMode
{
    leftHandle = 0,
    rightHandle = 1,
    body = 2
};

struct Drag
{
    // The distance dragged as fractions of the piano roll's width and height, upwards positive.
    double fx = 0.0;
    double fy = 0.0;
    // Whether starts and ends snap to the grid.
    bool snap = false;
    int grid = 1;
};

struct Placement
{
    Ranges::Span<double> time;
    int row = 0;
};

// A body drag moves the pulse, keeps it inside the pattern (shortening it at an edge) and moves it
// by the rows the pointer crossed, rounded to the nearest row so that a pixel of vertical jitter
// during a horizontal drag keeps the row; the row stays within the eleven visible rows.
Placement moveBody(const Pulse& from, const Drag& drag);
// The right handle moves the end (at least 0.01, or one grid step when snapping, after the start;
// at most 1); the start stays.
Placement moveEnd(const Pulse& from, const Drag& drag);
// The left handle moves the start within the pattern while the end stays.
Placement moveStart(const Pulse& from, const Drag& drag);
// One of the three by drag mode.
Placement apply(int mode, const Pulse& from, const Drag& drag);

// A velocity drag adds the vertical distance to the velocity at mouse down, within 0 to 1.
float dragVelocity(float from, double fy);
} // namespace Kesh::GUI::Plugins::VelorinArp::PulseDrags
